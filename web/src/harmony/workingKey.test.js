import { afterEach, describe, expect, it, vi } from 'vitest';
import { memorySetFiles } from '../testing/memorySetFiles.js';
import { createSetWorkingKey, setWorkingKeyFiles } from './setWorkingKey.js';
import {
  defaultHarmonyState, followSetWorkingKey, harmonyStore, keyIndexToWorkingKey, loadHarmonyState, setHarmony,
  tonicChordPitches, workingKeyCode, workingKeyIndex, workingKeyLabel, workingScale,
} from './workingKey.js';

const NIGHT = { name: 'Night Drive', folder: '/m/Night Drive Project' };

afterEach(() => {
  setHarmony(defaultHarmonyState);
  setHarmony({ key: 0, scaleId: 'major' });
  setHarmony(defaultHarmonyState);
});

describe('the working key', () => {
  it.each([
    [defaultHarmonyState, 21, 'A minor', '8A'],
    [{ key: 1, scaleId: 'major' }, 1, 'Db major', '3B'],
    [{ key: 2, scaleId: 'dorian' }, 14, 'D dorian', null],
    [{ key: 10, scaleId: 'minorPentatonic' }, 22, 'Bb minor pentatonic', null],
    [{ key: 6, scaleId: 'lydian' }, 6, 'F# lydian', null],
  ])('%o is key %i, labelled %s with code %s', (state, index, label, code) => {
    expect([workingKeyIndex(state), workingKeyLabel(state), workingKeyCode(state)]).toEqual([index, label, code]);
  });

  it.each([
    [defaultHarmonyState, [57, 60, 64]],
    [{ key: 0, scaleId: 'major' }, [60, 64, 67]],
    [{ key: 7, scaleId: 'mixolydian' }, [55, 59, 62]],
    [{ key: 6, scaleId: 'lydian' }, [66, 70, 73]], // major, as the scale's own third
    [{ key: 2, scaleId: 'majorPentatonic' }, [62, 66, 69]],
    [{ key: 4, scaleId: 'phrygian' }, [64, 67, 71]],
    [{ key: 3, scaleId: 'harmonicMinor' }, [63, 66, 70]],
  ])('gives the Generate tab the tonic chord of %o upward from the G below: %j', (state, pitches) => {
    expect(tonicChordPitches(state)).toEqual(pitches);
  });

  it("gives the Generate tab the scale's root, steps and label", () => {
    expect(workingScale({ key: 2, scaleId: 'dorian' })).toEqual({ root: 2, steps: [0, 2, 3, 5, 7, 9, 10], name: 'D dorian' });
  });

  it('keeps the scale last chosen in the family of a picked key', () => {
    setHarmony({ key: 2, scaleId: 'dorian' });
    expect(keyIndexToWorkingKey(13)).toEqual({ key: 1, scaleId: 'dorian' });
    expect(keyIndexToWorkingKey(7)).toEqual({ key: 7, scaleId: 'major' });
    setHarmony({ key: 0, scaleId: 'mixolydian' });
    expect(keyIndexToWorkingKey(7)).toEqual({ key: 7, scaleId: 'mixolydian' });
    setHarmony({ key: 3.5, scaleId: 'major' });
    setHarmony({ key: 12, scaleId: 'major' });
    expect(harmonyStore.get()).toEqual({ key: 0, scaleId: 'mixolydian' });
  });
});

describe('the browser store', () => {
  it.each([
    ['nothing stored', null, defaultHarmonyState],
    ['a stored key', '{"key":2,"scaleId":"dorian"}', { key: 2, scaleId: 'dorian' }],
    ['a fractional tonic', '{"key":13.5,"scaleId":"major"}', defaultHarmonyState],
    ['a huge tonic', '{"key":1e9,"scaleId":"major"}', defaultHarmonyState],
    ['a tonic above 11', '{"key":12,"scaleId":"major"}', defaultHarmonyState],
    ['a negative tonic', '{"key":-1,"scaleId":"major"}', defaultHarmonyState],
    ['a tonic as text', '{"key":"3","scaleId":"major"}', defaultHarmonyState],
    ['an unknown scale', '{"key":3,"scaleId":"blues"}', defaultHarmonyState],
    ['a scale that is no text', '{"key":3,"scaleId":["major"]}', defaultHarmonyState],
    ['a list', '[3,"major"]', defaultHarmonyState],
    ['text that is no JSON', '{"key":', defaultHarmonyState],
  ])('reads %s as %o', (_, text, state) => {
    if (text !== null) window.localStorage.setItem('tessiva.harmony', text);
    expect(loadHarmonyState()).toEqual(state);
  });

  it('writes every change, and nothing for a key it refuses', () => {
    setHarmony({ key: 3, scaleId: 'major' });
    expect(window.localStorage.getItem('tessiva.harmony')).toBe('{"key":3,"scaleId":"major"}');
    setHarmony({ key: 1e9, scaleId: 'major' });
    setHarmony({ key: 4, scaleId: 'blues' });
    expect(window.localStorage.getItem('tessiva.harmony')).toBe('{"key":3,"scaleId":"major"}');
    expect(harmonyStore.get()).toEqual({ key: 3, scaleId: 'major' });
  });

  it('starts from the stored key, whose scale a heard key of its family keeps: A dorian stays when A minor is heard', async () => {
    window.localStorage.setItem('tessiva.harmony', '{"key":9,"scaleId":"dorian"}');
    vi.resetModules();
    const fresh = await import('./workingKey.js');
    expect(fresh.harmonyStore.get()).toEqual({ key: 9, scaleId: 'dorian' });
    expect(fresh.keyIndexToWorkingKey(21)).toEqual({ key: 9, scaleId: 'dorian' });
    expect(fresh.keyIndexToWorkingKey(0)).toEqual({ key: 0, scaleId: 'major' });
  });
});

describe('the per-set store', () => {
  it("saves each change into the open set's entry", async () => {
    const files = memorySetFiles({ location: NIGHT });
    const restore = setWorkingKeyFiles.replaceFiles(files);
    try {
      setHarmony({ key: 5, scaleId: 'lydian' });
      await setWorkingKeyFiles.idle();
      expect(files.sets.get('Night Drive')).toEqual({ key: 5, scaleId: 'lydian' });
      files.locate({ name: 'Unsaved', folder: '' });
      setHarmony({ key: 6, scaleId: 'lydian' });
      await setWorkingKeyFiles.idle();
      expect(files.writes).toEqual([['Night Drive', { key: 5, scaleId: 'lydian' }]]);
    } finally {
      restore();
    }
  });

  it("makes a set's stored key the working key without writing either store, and a stored A dorian stays when A minor is heard", async () => {
    const files = memorySetFiles({ location: NIGHT, stored: { 'Night Drive': { key: 9, scaleId: 'dorian' }, Other: { key: 1e9, scaleId: 'major' } } });
    const stop = followSetWorkingKey(createSetWorkingKey(files));
    try {
      await vi.waitFor(() => expect(harmonyStore.get()).toEqual({ key: 9, scaleId: 'dorian' }));
      expect(window.localStorage.getItem('tessiva.harmony')).toBeNull();
      expect(files.writes).toEqual([]);
      expect(keyIndexToWorkingKey(21)).toEqual({ key: 9, scaleId: 'dorian' });
      // A set whose stored key is out of range leaves the working key as it is.
      files.locate({ name: 'Other', folder: '/m/Other' });
      await vi.waitFor(() => expect(files.reads).toEqual(['Night Drive', 'Other']));
      expect(harmonyStore.get()).toEqual({ key: 9, scaleId: 'dorian' });
    } finally {
      stop();
    }
  });
});
