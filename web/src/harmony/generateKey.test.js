import { describe, expect, it } from 'vitest';
import { generateScale, tonicChord } from './generateKey.js';

describe('the working key for the Generate tab', () => {
  // The third decides: the major-like modes keep a major tonic.
  it.each([
    ['A minor', { key: 9, scaleId: 'minor' }, [57, 60, 64]],
    ['C major', { key: 0, scaleId: 'major' }, [60, 64, 67]],
    ['G lydian', { key: 7, scaleId: 'lydian' }, [55, 59, 62]],
    ['D mixolydian', { key: 2, scaleId: 'mixolydian' }, [62, 66, 69]],
    ['F major pentatonic', { key: 5, scaleId: 'majorPentatonic' }, [65, 69, 72]],
    ['E minor pentatonic', { key: 4, scaleId: 'minorPentatonic' }, [64, 67, 71]],
    ['D dorian', { key: 2, scaleId: 'dorian' }, [62, 65, 69]],
    ['F# phrygian', { key: 6, scaleId: 'phrygian' }, [66, 69, 73]],
  ])('%s holds %o', (_, state, pitches) => {
    expect(tonicChord(state)).toEqual(pitches);
  });

  it('gives the scale with its root, steps and the working key label', () => {
    expect(generateScale({ key: 2, scaleId: 'dorian' })).toEqual({ root: 2, steps: [0, 2, 3, 5, 7, 9, 10], name: 'D dorian' });
  });
});
