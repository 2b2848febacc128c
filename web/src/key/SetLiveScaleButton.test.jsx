import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { resetJuceHelper } from '../bridge/nativeBridge.js';
import { createFakeLiveNative } from '../testing/fakeLiveNative.js';
import { installScriptedBackend } from '../testing/scriptedBackend.js';
import { liveIsIn, liveScaleName, setLiveScale } from './liveScale.js';
import { SetLiveScaleButton } from './SetLiveScaleButton.jsx';

afterEach(() => {
  delete window.__JUCE__;
  resetJuceHelper();
});

const button = () => screen.getByRole('button');

describe("Live's own key and Scale", () => {
  it.each([
    ['major', 'Major'], ['minor', 'Minor'], ['harmonicMinor', 'Harmonic Minor'], ['minorPentatonic', 'Minor Pentatonic'],
    ['toString', 'Major'], ['nonsense', 'Major'],
  ])('names %s as Live does: %s', (id, name) => {
    expect(liveScaleName(id)).toBe(name);
  });

  it.each([
    [{ root: 9, name: 'Minor' }, { key: 9, scaleId: 'minor' }, true],
    [{ root: 9, name: 'Major' }, { key: 9, scaleId: 'minor' }, false],
    [{ root: 2, name: 'Dorian' }, { key: 9, scaleId: 'dorian' }, false],
    [null, { key: 0, scaleId: 'major' }, false],
  ])('Live in %o counts as %o: %s', (liveScale, state, expected) => {
    expect(liveIsIn(liveScale, state)).toBe(expected);
  });

  it('sends set_song with the root and Live\'s scale name through the Live link', async () => {
    const fake = createFakeLiveNative();
    installScriptedBackend({ tessivaLive: (o) => fake.handle(o) });
    await setLiveScale(10, 'minor');
    await setLiveScale(2, 'dorian');
    const sent = fake.calls.filter((c) => c.action === 'command').map((c) => [c.type, c.params]);
    expect(sent).toEqual([
      ['set_song', { root_note: 10, scale_name: 'Minor' }],
      ['set_song', { root_note: 2, scale_name: 'Dorian' }],
    ]);
    expect([fake.live.song.root_note, fake.live.song.scale_name]).toEqual([2, 'Dorian']);
    fake.live.failures.set_song = { error: 'This Live has no root_note for scripts' };
    await expect(setLiveScale(0, 'major')).rejects.toThrow('This Live has no root_note for scripts');
  });
});

describe('the Set Live to button', () => {
  it('reads as done when Live is already in the working key', () => {
    render(<SetLiveScaleButton workingKey={{ key: 9, scaleId: 'minor' }} liveScale={{ root: 9, name: 'Minor' }} showToast={vi.fn()} />);
    expect([button().textContent, button().disabled, button().title]).toEqual(['Live is in A minor', true, "Live's Scale is already this key"]);
    expect(button().className).toBe('toggle live-scale');
  });

  it.each([
    ['succeeds', () => Promise.resolve(), [true, "Live's Scale is now D dorian."]],
    ['fails', () => Promise.reject(new Error('Live did not answer in time.')), [false, "Could not set Live's Scale: Live did not answer in time."]],
  ])('sends the key, toasts and reads the set again when Live %s', async (_, answer, toast) => {
    const send = vi.fn(answer);
    const showToast = vi.fn();
    const onDone = vi.fn();
    render(<SetLiveScaleButton workingKey={{ key: 2, scaleId: 'dorian' }} liveScale={{ root: 9, name: 'Minor' }} showToast={showToast} onDone={onDone} send={send} />);
    expect([button().textContent, button().title]).toEqual(['Set Live to D dorian', "Set Live's key and Scale to D dorian, so Live's MIDI tools and Scale mode follow it"]);
    fireEvent.click(button());
    expect(button().disabled).toBe(true);
    await act(async () => {});
    expect(send).toHaveBeenCalledWith(2, 'dorian');
    expect(showToast).toHaveBeenCalledWith(...toast);
    expect(onDone).toHaveBeenCalledTimes(1);
    expect(button().disabled).toBe(false);
  });
});
