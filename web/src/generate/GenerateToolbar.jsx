// The Generate tab's toolbar: the tool, the part's key and octave, another
// take, then Hear and the write buttons.
import { Segmented } from '../widgets/Segmented.jsx';
import { Toggle } from '../widgets/Toggle.jsx';
import { anotherTakeTitles, hasAnotherTake } from './anotherTake.js';
import { generatorKinds, melodicKinds, octaveShifts } from './generatorOptions.js';
import { NOTHING_TO_WRITE_TITLE, NO_TARGET_TITLE } from './generateTexts.js';

function EndButtons({ kind, item, info, canWrite, busy, hearing, onHear, onStop, onWrite }) {
  const smooth = kind === 'smooth';
  const title = (text) => (canWrite ? text : NO_TARGET_TITLE);
  // A part with no notes (an Ornament without a melody) would write an empty clip.
  const empty = !smooth && item.notes.length === 0 && !(item.ramps?.length > 0);
  const writeTitle = (text) => (canWrite && empty ? NOTHING_TO_WRITE_TITLE : title(text));
  const blocked = !canWrite || busy || empty;
  return (
    <div className="panelbar__end">
      {item.notes.length > 0 && (
        <button
          type="button"
          className={`key-button${hearing ? ' key-button--on' : ''}`}
          disabled={!canWrite}
          title={title('Play it once through the target track, without writing it')}
          onClick={hearing ? onStop : onHear}
        >
          {hearing ? 'Stop' : 'Hear'}
        </button>
      )}
      {!smooth && (
        <button type="button" className="key-button" disabled={blocked} title={writeTitle(`Write it without playing: ${info}`)} onClick={() => onWrite(false)}>
          Write
        </button>
      )}
      <button
        type="button"
        className="key-button key-button--primary"
        disabled={blocked || (smooth && !(item.ramps?.length > 0))}
        title={writeTitle(info)}
        onClick={() => onWrite(true)}
      >
        {smooth ? 'Write envelope' : 'Write & play'}
      </button>
    </div>
  );
}

export function GenerateToolbar({ kind, onKind, shift, onShift, onAnotherTake, ...end }) {
  const index = generatorKinds.findIndex((k) => k.value === kind);
  return (
    <div className="panelbar">
      <div className="panelbar__start" />
      <div className="hbar" role="toolbar" aria-label="Generator">
        <div className="hbar__group">
          <Segmented options={generatorKinds.map((k) => k.label)} index={index} onChange={(i) => onKind(generatorKinds[i].value)} label="Tool" />
        </div>
        {melodicKinds.has(kind) && (
          <>
            <div className="hbar__group" title="Snap every note into the working key">
              <Toggle label="In key" value={shift.inKey} onChange={(inKey) => onShift({ inKey })} />
            </div>
            <div className="hbar__group" title="Move the part down or up an octave">
              <span className="hbar__label">Octave</span>
              <Segmented
                options={octaveShifts.map((o) => o.label)}
                index={octaveShifts.findIndex((o) => o.value === shift.octave)}
                onChange={(i) => onShift({ octave: octaveShifts[i].value })}
                label="Octave"
              />
            </div>
          </>
        )}
        {hasAnotherTake(kind) && (
          <div className="hbar__group">
            <button type="button" className="chip" title={anotherTakeTitles[kind]} onClick={onAnotherTake}>Another take</button>
          </div>
        )}
      </div>
      <EndButtons kind={kind} {...end} />
    </div>
  );
}
