// The Key tab's body: the detection toolbar, the result with its confidence,
// the Camelot wheel and the notes heard.
import { memo, useEffect, useRef, useState } from 'react';
import { WorkingKeyName } from '../harmony/WorkingKeyName.jsx';
import { camelotCode, keyName, mixingKeys, relativeKey } from '../music/keys.js';
import { Segmented } from '../widgets/Segmented.jsx';
import { CamelotWheel } from './CamelotWheel.jsx';
import { ChromaBars } from './ChromaBars.jsx';
import { confidenceOf, hasResult, shownLevels } from './keyResult.js';

export const captureLengths = Object.freeze([5, 10, 20]);

const METER_WORDS = { confident: 'Clear', likely: 'Likely' };

function UseButton({ index, picked, onUse }) {
  if (picked === index) {
    return (
      <button type="button" className="key-button" disabled title="Harmony and Generate already write in this key">
        In use
      </button>
    );
  }
  const title = picked !== null
    ? `Harmony is in ${keyName(picked)}: switch it back to the key heard`
    : 'Set Harmony to this key and open it';
  return (
    <button type="button" className="key-button key-button--primary" title={title} onClick={() => onUse(index)}>
      Use {keyName(index)}
    </button>
  );
}

function Result({ state, picked, onUse }) {
  const { index, runnerUp, margin, correlation } = state;
  const confidence = confidenceOf(margin);
  const relative = relativeKey(index);
  return (
    <div className="keypanel__summary">
      <div className="keypanel__key">
        <strong className="keypanel__name">{keyName(index)}</strong>
        <span className="keypanel__code">{camelotCode(index)}</span>
      </div>
      <div className={`keypanel__confidence is-${confidence}`}>
        <div className="keypanel__meter"><div className="keypanel__meter-fill" style={{ width: `${Math.min(1, margin / 0.2) * 100}%` }} /></div>
        <span className="keypanel__word">{METER_WORDS[confidence] ?? `Close call: could be ${keyName(runnerUp)}`}</span>
      </div>
      <dl className="keypanel__facts">
        <div><dt>Relative</dt><dd>{keyName(relative)} · {camelotCode(relative)}</dd></div>
        <div><dt>Runner-up</dt><dd>{keyName(runnerUp)}</dd></div>
        <div><dt>Match</dt><dd>r = {correlation.toFixed(2)}</dd></div>
      </dl>
      {onUse && <UseButton index={index} picked={picked} onUse={onUse} />}
    </div>
  );
}

export const HEARD_NOTHING = 'Nothing was heard: no sound reached Tessiva while it listened. Check that Live is playing, that the part is not muted, and that Tessiva sits on the track that plays it, then press Detect key again.';

// True once a capture has ended without hearing anything, until the next starts.
function useHeardNothing(state) {
  const [silent, setSilent] = useState(false);
  const wasCapturing = useRef(state.capturing);
  useEffect(() => {
    if (state.capturing) setSilent(false);
    else if (wasCapturing.current) setSilent(state.valid !== true);
    wasCapturing.current = state.capturing;
  }, [state.capturing, state.valid]);
  return silent;
}

function idleHint(seconds, canPick) {
  return `Play the part and press Detect key: it listens for ${seconds} seconds and names the key.${canPick ? " Or click a key on the wheel to set Harmony's key." : ''}`;
}

function NoResult({ state, seconds, picked, workingKey, canPick, silent }) {
  return (
    <div className="keypanel__summary keypanel__summary--empty">
      {!state.capturing && workingKey && <div className="keypanel__key workkey__shown"><WorkingKeyName state={workingKey} /></div>}
      {!state.capturing && !workingKey && picked !== null && (
        <div className="keypanel__key"><span>{keyName(picked)}</span> <span className="keypanel__code">{camelotCode(picked)}</span></div>
      )}
      <p className={`keypanel__hint${silent && !state.capturing ? ' keypanel__hint--warn' : ''}`} role={silent ? 'status' : undefined}>
        {state.capturing ? 'Listening to the track…' : silent ? HEARD_NOTHING : idleHint(seconds, canPick)}
      </p>
    </div>
  );
}

function MixesWith({ index, onUse }) {
  return (
    <div className="keypanel__mixes" role="group" aria-label="Keys that mix with it">
      <h3 className="keypanel__mixes-title">Mixes with</h3>
      {mixingKeys(index).map((key) => {
        const body = <><strong>{camelotCode(key)}</strong> {keyName(key)}</>;
        return onUse
          ? <button key={key} type="button" className="chip" title={`Use ${keyName(key)} in Harmony`} onClick={() => onUse(key)}>{body}</button>
          : <span key={key} className="chip">{body}</span>;
      })}
    </div>
  );
}

// The toolbar changes with the capture's progress, not with every event.
const DetectionToolbar = memo(function DetectionToolbar({
  capturing, percent, seconds, onSeconds, onDetect, toolbarExtra, toolbarButtons,
}) {
  return (
    <div className="panelbar">
      <div className="panelbar__start" />
      <div className="hbar" role="toolbar" aria-label="Key detection">
        <div className="hbar__group">
          <span className="hbar__label">Listen for</span>
          <Segmented
            options={captureLengths.map((s) => `${s}s`)}
            index={captureLengths.indexOf(seconds)}
            onChange={(i) => onSeconds(captureLengths[i])}
            label="Listen for"
          />
        </div>
        {toolbarExtra && <div className="hbar__group">{toolbarExtra}</div>}
      </div>
      <div className="panelbar__end">
        {toolbarButtons}
        <button
          type="button"
          className={`key-button key-button--primary${capturing ? ' key-button--on' : ''}`}
          aria-pressed={capturing}
          disabled={capturing}
          onClick={onDetect}
        >
          {capturing ? `Listening… ${percent}%` : 'Detect key'}
        </button>
      </div>
    </div>
  );
});

export function KeyPanel({
  live, state, seconds, onSeconds, onDetect, onUse, onPick, picked = null, workingKey = null, toolbarExtra, toolbarButtons,
}) {
  const result = hasResult(state) ? state : null;
  const silent = useHeardNothing(state);
  const percent = Math.round(Math.min(1, Math.max(0, state.progress)) * 100);
  return (
    <div className="keypanel">
      <DetectionToolbar
        capturing={state.capturing}
        percent={percent}
        seconds={seconds}
        onSeconds={onSeconds}
        onDetect={onDetect}
        toolbarExtra={toolbarExtra}
        toolbarButtons={toolbarButtons}
      />
      {state.capturing && (
        <div className="keypanel__progress" role="progressbar" aria-label="Listening" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
          <div className="keypanel__progress-fill" style={{ width: `${percent}%` }} />
        </div>
      )}
      <div className="keypanel__body">
        <div className="keypanel__left">
          {result
            ? <Result state={result} picked={picked} onUse={onUse} />
            : <NoResult state={state} seconds={seconds} picked={picked} workingKey={workingKey} canPick={Boolean(onPick)} silent={silent} />}
          <CamelotWheel index={result ? result.index : null} picked={picked} onPick={onPick} />
          {result && <MixesWith index={result.index} onUse={onUse} />}
        </div>
        <div className="keypanel__right">
          <ChromaBars levels={shownLevels(result, live)} resultIndex={result ? result.index : null} />
        </div>
      </div>
    </div>
  );
}
