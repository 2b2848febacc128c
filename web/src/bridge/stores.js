// The two event stores and the hooks that read them.
import { useRef, useSyncExternalStore } from 'react';
import { initialMeters } from './meters.js';
import { emptyKeyState } from './spectrum.js';
import { ValueStore } from './ValueStore.js';

export const metersStore = new ValueStore(initialMeters);
export const spectrumStore = new ValueStore(null);

// A test's own script, run by the plug-in's web view before the page only
// when a test asks for it, reads the stores through this hook.
if (typeof window !== 'undefined' && typeof window.__tessivaStoreProbe === 'function') {
  window.__tessivaStoreProbe({ meters: metersStore, spectrum: spectrumStore });
}

export function useMeters() {
  return useSyncExternalStore(metersStore.subscribe, metersStore.get);
}

export function useSpectrum() {
  return useSyncExternalStore(spectrumStore.subscribe, spectrumStore.get);
}

// What the Key tab shows changes far less often than the spectrum arrives.
export function keyStateSignature(key) {
  return [
    key.capturing, key.progress.toFixed(2), key.valid, key.index, key.runnerUp,
    key.correlation.toFixed(3), key.margin.toFixed(3),
  ].join('|');
}

// Re-renders only when the key state's signature changes, and hands out the
// same object while it does not.
export function useKeyState() {
  const last = useRef(null);
  const select = () => {
    const key = spectrumStore.get()?.key ?? emptyKeyState;
    const signature = keyStateSignature(key);
    if (last.current === null || last.current.signature !== signature) {
      last.current = { signature, key };
    }
    return last.current.key;
  };
  return useSyncExternalStore(spectrumStore.subscribe, select);
}
