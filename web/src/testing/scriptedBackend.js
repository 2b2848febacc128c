// A scripted window.__JUCE__ for tests: the framework's protocol of the
// plug-in's web view, answered by plain functions per native function.
// A handler's return value is the answer (a promise answers when it settles);
// a function without a handler never answers; a handler that throws makes the
// call itself fail, as a broken backend would.
export function installScriptedBackend(handlers = {}, initialisationData = {}) {
  const listeners = new Map();
  const calls = [];
  let nextId = 0;

  const backend = {
    addEventListener(name, listener) {
      if (!listeners.has(name)) listeners.set(name, new Map());
      const id = nextId++;
      listeners.get(name).set(id, listener);
      return [name, id];
    },
    removeEventListener([name, id]) {
      listeners.get(name)?.delete(id);
    },
    emitEvent(name, payload) {
      if (name !== '__juce__invoke') return;
      const { name: fn, params, resultId } = payload;
      calls.push({ name: fn, params });
      const handler = scripted.handlers[fn];
      if (!handler) return;
      const answer = handler(...params);
      Promise.resolve(answer).then((result) => {
        backend.emitByBackend('__juce__complete', { promiseId: resultId, result });
      });
    },
    emitByBackend(name, payload) {
      for (const listener of [...(listeners.get(name)?.values() ?? [])]) listener(payload);
    },
  };

  const scripted = {
    backend,
    calls,
    handlers,
    callsOf: (name) => calls.filter((call) => call.name === name),
    listenerCount: (name) => listeners.get(name)?.size ?? 0,
    remove: () => {
      delete window.__JUCE__;
    },
  };
  window.__JUCE__ = { backend, initialisationData };
  return scripted;
}
