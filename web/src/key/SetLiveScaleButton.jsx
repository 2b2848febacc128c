import { useState } from 'react';
import { workingKeyLabel } from '../harmony/workingKey.js';
import { liveIsIn, setLiveScale } from './liveScale.js';

// Moves Live's own key and Scale to the working key, so Live's MIDI tools
// and Scale mode follow it; the set is read again afterwards either way.
export function SetLiveScaleButton({ workingKey, liveScale, showToast, onDone, send = setLiveScale }) {
  const [busy, setBusy] = useState(false);
  const label = workingKeyLabel(workingKey);
  const already = liveIsIn(liveScale, workingKey);
  const click = async () => {
    setBusy(true);
    try {
      await send(workingKey.key, workingKey.scaleId);
      showToast(true, `Live's Scale is now ${label}.`);
    } catch (error) {
      showToast(false, `Could not set Live's Scale: ${error instanceof Error ? error.message : String(error)}`);
    } finally {
      setBusy(false);
      onDone?.();
    }
  };
  return (
    <button
      type="button"
      className="toggle live-scale"
      disabled={already || busy}
      title={already ? "Live's Scale is already this key"
        : `Set Live's key and Scale to ${label}, so Live's MIDI tools and Scale mode follow it`}
      onClick={click}
    >
      {already ? `Live is in ${label}` : `Set Live to ${label}`}
    </button>
  );
}
