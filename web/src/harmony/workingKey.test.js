import { describe, expect, it } from 'vitest';
import { defaultHarmonyState, harmonyStore, keyIndexToWorkingKey, setHarmony, workingKeyCode, workingKeyIndex, workingKeyLabel } from './workingKey.js';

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
