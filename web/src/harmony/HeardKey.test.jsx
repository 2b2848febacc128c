import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emptyKeyState } from '../bridge/spectrum.js';
import { spectrumStore } from '../bridge/stores.js';
import { HeardKey } from './HeardKey.jsx';
import { defaultHarmonyState, harmonyStore, setHarmony } from './workingKey.js';

afterEach(() => {
  spectrumStore.set(null);
  harmonyStore.set(defaultHarmonyState);
});

const publish = (key) => act(() => spectrumStore.set({ chroma: [], key: { ...emptyKeyState, ...key } }));

describe('the heard key', () => {
  it.each([
    ['a valid result', { valid: true, index: 22, runnerUp: 1, margin: 0.2 }, { key: 10, scaleId: 'dorian' }, 'Key set to Bb dorian: Harmony and Generate write in it now.'],
    ['silence', { valid: false }, defaultHarmonyState, null],
    ['a key index that names no key', { valid: true, index: 40 }, defaultHarmonyState, null],
  ])('a capture ending with %s', async (_, end, working, toast) => {
    setHarmony({ key: 2, scaleId: 'dorian' }); // the minor family's last scale
    harmonyStore.set(defaultHarmonyState);
    const showToast = vi.fn();
    render(<HeardKey showToast={showToast} />);
    await publish({ valid: true, index: 4, runnerUp: 0 }); // an old result, no capture yet
    expect(showToast).not.toHaveBeenCalled();
    await publish({ capturing: true, progress: 0.5 });
    await publish(end);
    expect(harmonyStore.get()).toEqual(working);
    expect(showToast.mock.calls).toEqual(toast ? [[true, toast]] : []);
  });
});
