// A value with listeners, read by components through useSyncExternalStore.
// While the page is hidden nobody sees it, so set() stores without notifying;
// the first set() after the page shows again notifies as usual.
function pageHidden() {
  return typeof document !== 'undefined' && document.hidden === true;
}

export class ValueStore {
  constructor(value) {
    this.value = value;
    this.listeners = new Set();
    this.get = this.get.bind(this);
    this.subscribe = this.subscribe.bind(this);
  }

  get() {
    return this.value;
  }

  set(value) {
    this.value = value;
    if (pageHidden()) return;
    for (const listener of [...this.listeners]) listener();
  }

  subscribe(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }
}
