// The one way the page reaches the plug-in. Every function here answers null
// (or nothing) rather than throwing, so callers work unchanged in an ordinary
// browser, where there is no backend.

function juceGlobal() {
  return typeof window !== 'undefined' ? window.__JUCE__ : undefined;
}

// Decided afresh on every call: the backend is injected before the page runs,
// but tests and the preview may add or remove it.
export function isInsidePlugin() {
  const juce = juceGlobal();
  return juce !== null && typeof juce === 'object' && juce.backend != null;
}

// The framework's page-side library is served beside the bundle and exists
// only inside the plug-in, so it is imported at run time, once.
let helper = null;

export function loadJuceHelper() {
  if (!isInsidePlugin()) return Promise.resolve(null);
  if (helper === null) {
    helper = import('./index2.js').catch(() => {
      helper = null; // a later call may try again
      return null;
    });
  }
  return helper;
}

// Forgets the loaded library; for tests that script the backend.
export function resetJuceHelper() {
  helper = null;
}

export async function callNative(name, argument) {
  try {
    const library = await loadJuceHelper();
    if (library === null || typeof library.getNativeFunction !== 'function') return null;
    const call = library.getNativeFunction(name);
    const answer = await (argument === undefined ? call() : call(argument));
    return answer === undefined ? null : answer;
  } catch {
    return null;
  }
}

export function readInitData(key) {
  try {
    const values = juceGlobal()?.initialisationData?.[key];
    return Array.isArray(values) && values.length > 0 ? values[0] : undefined;
  } catch {
    return undefined;
  }
}
