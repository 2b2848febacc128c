// A key capture that ends with a result makes the heard key the working key.
import { useEffect, useRef } from 'react';
import { useKeyState } from '../bridge/stores.js';
import { hasResult } from '../key/keyResult.js';
import { keyTonic } from '../music/keys.js';
import { scaleById } from '../music/scales.js';
import { keyIndexToWorkingKey, setHarmony } from './workingKey.js';

function useHeardKey(showToast) {
  const state = useKeyState();
  const wasCapturing = useRef(state.capturing);
  useEffect(() => {
    const ended = wasCapturing.current && !state.capturing;
    wasCapturing.current = state.capturing;
    if (!ended || !hasResult(state)) return;
    const next = keyIndexToWorkingKey(state.index);
    setHarmony(next);
    showToast(true, `Key set to ${keyTonic(state.index)} ${scaleById(next.scaleId).name.toLowerCase()}: Harmony and Generate write in it now.`);
  }, [state, showToast]);
}

// Rendered on its own, so that the key state's changes during a capture
// re-render nothing but this.
export function HeardKey({ showToast }) {
  useHeardKey(showToast);
  return null;
}
