// Page side of the plug-in's web-view protocol. The native side injects
// window.__JUCE__ (backend and initialisationData) before the page runs; a
// call travels as the "__juce__invoke" event {name, params, resultId} and is
// answered by one "__juce__complete" event {promiseId, result}.

class PendingCalls {
  constructor(backend) {
    this.nextId = 0;
    this.waiting = new Map();
    backend.addEventListener('__juce__complete', ({ promiseId, result }) => {
      const resolve = this.waiting.get(promiseId);
      if (resolve === undefined) return; // answered already, or never asked
      this.waiting.delete(promiseId);
      resolve(result);
    });
  }

  begin() {
    const id = this.nextId++;
    const promise = new Promise((resolve) => this.waiting.set(id, resolve));
    return [id, promise];
  }
}

let pending = null;

function backend() {
  const juce = typeof window !== 'undefined' ? window.__JUCE__ : undefined;
  if (!juce || !juce.backend) throw new Error('The plug-in is not there to answer.');
  return juce.backend;
}

// A function that calls the named native function with its arguments and
// answers a promise of the result.
export function getNativeFunction(name) {
  return (...args) => {
    const b = backend();
    if (pending === null) pending = new PendingCalls(b);
    const [resultId, promise] = pending.begin();
    b.emitEvent('__juce__invoke', { name, params: args, resultId });
    return promise;
  };
}

// The values registered under an initialisation-data key, as an array.
export function getInitialisationData(key) {
  const data = typeof window !== 'undefined' ? window.__JUCE__?.initialisationData : undefined;
  return data && Array.isArray(data[key]) ? data[key] : [];
}
