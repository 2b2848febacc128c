import { describe, expect, it } from 'vitest';
import { chordQualities } from './chordQualities.js';
import { pitchClass } from './notes.js';
import { recogniseChord, recogniseKey } from './recognise.js';

const sorted = (xs) => [...new Set(xs.map(pitchClass))].sort((a, b) => a - b);

// Chords whose notes also spell the same kind of chord on another root.
const SAME_NOTES = { aug: ['aug'], dim7: ['dim7'], sus2: ['sus2', 'sus4'], sus4: ['sus2', 'sus4'] };

describe('recogniseChord', () => {
  it('names every root and quality in root position', () => {
    for (let root = 0; root < 12; root += 1) {
      for (const q of chordQualities) {
        const chord = recogniseChord(q.intervals.map((i) => 48 + root + i));
        expect(chord).toMatchObject({ root, quality: q.id, degree: 0, roman: '' });
      }
    }
  });

  it('names every root and quality in first inversion', () => {
    for (let root = 0; root < 12; root += 1) {
      for (const q of chordQualities) {
        const [bottom, ...rest] = q.intervals;
        const pitches = [...rest, bottom + 12].map((i) => 48 + root + i);
        const chord = recogniseChord(pitches);
        expect(sorted(chord.tones)).toEqual(sorted(pitches));
        if (SAME_NOTES[q.id]) expect(SAME_NOTES[q.id]).toContain(chord.quality);
        else expect(chord).toMatchObject({ root, quality: q.id });
      }
    }
  });

  it.each([
    ['C E G', [60, 64, 67], 'C'],
    ['D F A C', [62, 65, 69, 72], 'Dm7'],
    ['C and D', [60, 62], 'Csus2'],
    ['C with doublings and octaves', [36, 48, 64, 67, 72, 76], 'C'],
  ])('names %s', (_, pitches, name) => {
    expect(recogniseChord(pitches).name).toBe(name);
  });

  it.each([
    ['one pitch class', [60, 72, 84]],
    ['C and C#', [60, 61]],
    ['nothing', []],
  ])('names nothing for %s', (_, pitches) => {
    expect(recogniseChord(pitches)).toBeNull();
  });
});

describe('recogniseKey', () => {
  it.each([
    ['a C major scale', [60, 62, 64, 65, 67, 69, 71, 72], 0, 'major'],
    ['an A minor line from A', [69, 71, 72, 74, 76, 77, 79, 81], 9, 'minor'],
    ['an E flat major arpeggio with its fourth', [63, 67, 70, 68, 75], 3, 'major'],
    ['nothing', [], 0, 'major'],
  ])('hears %s', (_, pitches, key, scaleId) => {
    const found = recogniseKey(pitches);
    expect(found.key).toBe(key);
    expect(found.scale.id).toBe(scaleId);
  });
});
