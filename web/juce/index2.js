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

// Listeners of one kind of change on a relay's state.
class ListenerList {
  constructor() {
    this.listeners = new Map();
    this.nextId = 0;
  }

  addListener(fn) {
    const id = this.nextId++;
    this.listeners.set(id, fn);
    return id;
  }

  removeListener(id) {
    this.listeners.delete(id);
  }

  callListeners(payload) {
    for (const fn of [...this.listeners.values()]) fn(payload);
  }
}

// The page's view of one parameter relay: it keeps the last value and
// properties the plug-in sent, tells its listeners, and sends the page's
// changes back. On creation it asks the plug-in for the current state.
class RelayState {
  constructor(kind, name) {
    this.name = name;
    this.identifier = `__juce__${kind}${name}`;
    this.value = undefined;
    this.properties = {};
    this.valueChangedEvent = new ListenerList();
    this.propertiesChangedEvent = new ListenerList();
    const b = backend();
    b.addEventListener(this.identifier, (event) => this.receive(event));
    b.emitEvent(this.identifier, { eventType: 'requestInitialUpdate' });
  }

  receive(event) {
    if (!event || typeof event !== 'object') return;
    if (event.eventType === 'valueChanged') {
      this.takeValue(event);
      this.valueChangedEvent.callListeners(this.value);
    } else if (event.eventType === 'propertiesChanged') {
      const { eventType, ...properties } = event;
      this.properties = properties;
      this.propertiesChangedEvent.callListeners(properties);
    }
  }

  takeValue(event) {
    this.value = event.value;
  }

  send(event) {
    backend().emitEvent(this.identifier, event);
  }
}

class SliderState extends RelayState {
  constructor(name) {
    super('slider', name);
    this.normalisedValue = undefined;
  }

  takeValue(event) {
    this.value = event.value;
    this.normalisedValue = event.normalisedValue;
  }

  // In the parameter's own units.
  getScaledValue() {
    return this.value;
  }

  setScaledValue(value) {
    this.value = value;
    this.send({ eventType: 'valueChanged', value });
  }

  // 0 to 1 along the parameter's own mapping (which the plug-in applies).
  getNormalisedValue() {
    return this.normalisedValue;
  }

  setNormalisedValue(normalisedValue) {
    this.normalisedValue = normalisedValue;
    this.send({ eventType: 'valueChanged', normalisedValue });
  }

  sliderDragStarted() {
    this.send({ eventType: 'sliderDragStarted' });
  }

  sliderDragEnded() {
    this.send({ eventType: 'sliderDragEnded' });
  }
}

class ToggleState extends RelayState {
  constructor(name) {
    super('toggle', name);
  }

  getValue() {
    return this.value === true;
  }

  setValue(on) {
    this.value = on === true;
    this.send({ eventType: 'valueChanged', value: this.value });
  }
}

class ComboBoxState extends RelayState {
  constructor(name) {
    super('comboBox', name);
  }

  getChoiceIndex() {
    return this.value;
  }

  setChoiceIndex(index) {
    this.value = index;
    this.send({ eventType: 'valueChanged', value: index });
  }
}

const relayStates = new Map();

function relayState(Kind, kind, name) {
  const key = `${kind}:${name}`;
  if (!relayStates.has(key)) relayStates.set(key, new Kind(name));
  return relayStates.get(key);
}

// The state of the relay named after a parameter ID; one object per name.
export const getSliderState = (name) => relayState(SliderState, 'slider', name);
export const getToggleState = (name) => relayState(ToggleState, 'toggle', name);
export const getComboBoxState = (name) => relayState(ComboBoxState, 'comboBox', name);
