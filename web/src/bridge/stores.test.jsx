import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { spectrumStore, useKeyState } from './stores.js';
import { ValueStore } from './ValueStore.js';

function setHidden(hidden) {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
}

afterEach(() => {
  setHidden(false);
  spectrumStore.set(null);
});

describe('ValueStore', () => {
  it('notifies every listener on set until it unsubscribes', () => {
    const store = new ValueStore(1);
    const a = vi.fn();
    const b = vi.fn();
    const stopA = store.subscribe(a);
    store.subscribe(b);
    store.set(2);
    stopA();
    store.set(3);
    expect(store.get()).toBe(3);
    expect(a).toHaveBeenCalledTimes(1);
    expect(b).toHaveBeenCalledTimes(2);
  });

  it('stores silently while the page is hidden and notifies again once it shows', () => {
    const store = new ValueStore(0);
    const listener = vi.fn();
    store.subscribe(listener);
    setHidden(true);
    store.set(1);
    store.set(2);
    expect(store.get()).toBe(2);
    expect(listener).not.toHaveBeenCalled();
    setHidden(false);
    store.set(3);
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it('lets a listener unsubscribe while being notified', () => {
    const store = new ValueStore(0);
    const second = vi.fn();
    const stop = store.subscribe(() => stop());
    store.subscribe(second);
    store.set(1);
    expect(second).toHaveBeenCalledTimes(1);
  });
});

describe('useKeyState', () => {
  const key = (fields) => ({
    capturing: false, progress: 0, valid: true, index: 21, runnerUp: 0, correlation: 0.82, margin: 0.14, chroma: [], ...fields,
  });

  function Probe({ seen }) {
    seen.push(useKeyState());
    return null;
  }

  it('re-renders only when the key changes at the precision of its signature', () => {
    const seen = [];
    render(<Probe seen={seen} />);
    expect(seen.at(-1)).toMatchObject({ valid: false, index: 0 }); // the empty key before any record

    act(() => spectrumStore.set({ key: key({}) }));
    const renders = seen.length;
    const shown = seen.at(-1);
    expect(shown.index).toBe(21);

    act(() => spectrumStore.set({ key: key({ correlation: 0.8201, progress: 0.001 }) }));
    act(() => spectrumStore.set({ key: key({ margin: 0.1404 }) }));
    expect(seen.length).toBe(renders);

    act(() => spectrumStore.set({ key: key({ correlation: 0.823 }) }));
    expect(seen.length).toBe(renders + 1);
    expect(seen.at(-1)).not.toBe(shown);
    expect(seen.at(-1).correlation).toBe(0.823);

    act(() => spectrumStore.set({ key: key({ capturing: true, progress: 0.25 }) }));
    expect(seen.at(-1)).toMatchObject({ capturing: true, progress: 0.25 });
  });
});

describe('the store probe', () => {
  afterEach(() => {
    delete window.__tessivaStoreProbe;
    vi.resetModules();
  });

  it('hands both stores to a probe installed before the page runs', async () => {
    const probe = vi.fn();
    window.__tessivaStoreProbe = probe;
    vi.resetModules();
    const stores = await import('./stores.js');
    expect(probe).toHaveBeenCalledTimes(1);
    expect(probe.mock.calls[0][0].meters).toBe(stores.metersStore);
    expect(probe.mock.calls[0][0].spectrum).toBe(stores.spectrumStore);
  });
});
