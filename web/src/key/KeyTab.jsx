// The Key tab as the page shell wires it: the live chroma and the key state
// from the spectrum event, the working key, and Live's own Scale.
import { useCallback, useMemo } from 'react';
import { useKeyState, useSpectrum } from '../bridge/stores.js';
import { startKeyCapture } from '../bridge/wrappers.js';
import { keyIndexToWorkingKey, setHarmony, useHarmonyState, workingKeyIndex } from '../harmony/workingKey.js';
import { scales } from '../music/scales.js';
import { Dropdown } from '../widgets/Dropdown.jsx';
import { KeyPanel } from './KeyPanel.jsx';
import { SetLiveScaleButton } from './SetLiveScaleButton.jsx';

const modeOptions = scales.map((s) => ({ value: s.id, label: s.name }));

// `setModel` is the page's last reading of the Live set (null before the
// first); `onReadSet` reads it again.
export function KeyTab({ seconds, onSeconds, showToast, onOpenHarmony, connected, setModel, onReadSet }) {
  const live = useSpectrum()?.chroma;
  const state = useKeyState();
  const workingKey = useHarmonyState();
  const pick = useCallback((index) => setHarmony(keyIndexToWorkingKey(index)), []);
  const use = useCallback((index) => {
    setHarmony(keyIndexToWorkingKey(index));
    onOpenHarmony?.();
  }, [onOpenHarmony]);
  // Made again only when what they show changes, so a spectrum event
  // redraws the bars and not the toolbar.
  const mode = useMemo(() => (
    <Dropdown
      value={workingKey.scaleId}
      options={modeOptions}
      onChange={(scaleId) => setHarmony({ key: workingKey.key, scaleId })}
      ariaLabel="Mode"
      prefix="Mode"
    />
  ), [workingKey]);
  const liveScale = setModel?.scale;
  const setLive = useMemo(() => (connected && setModel
    ? <SetLiveScaleButton workingKey={workingKey} liveScale={liveScale} showToast={showToast} onDone={onReadSet} />
    : null), [connected, setModel, workingKey, liveScale, showToast, onReadSet]);
  const detect = useCallback(() => startKeyCapture(seconds), [seconds]);
  return (
    <KeyPanel
      live={live}
      state={state}
      seconds={seconds}
      onSeconds={onSeconds}
      onDetect={detect}
      onUse={use}
      onPick={pick}
      picked={workingKeyIndex(workingKey)}
      workingKey={workingKey}
      toolbarExtra={mode}
      toolbarButtons={setLive}
    />
  );
}
