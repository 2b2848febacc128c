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

// Calls a native function and answers its answer (null for none); a call
// that fails throws, for the few callers that must say why.
export async function invokeNative(name, argument) {
  const library = await loadJuceHelper();
  if (library === null || typeof library.getNativeFunction !== 'function') {
    throw new Error("The plug-in's page library did not load.");
  }
  const call = library.getNativeFunction(name);
  const answer = await (argument === undefined ? call() : call(argument));
  return answer === undefined ? null : answer;
}

export async function callNative(name, argument) {
  try {
    return await invokeNative(name, argument);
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
