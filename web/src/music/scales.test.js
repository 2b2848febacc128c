import { describe, expect, it } from 'vitest';
import { chordTones, qualityFromIntervals } from './chordQualities.js';
import { diatonicChords } from './diatonic.js';
import { pitchClass } from './notes.js';
import { countsAsMinor, isMinorLike, scaleById, scales } from './scales.js';

const MAJOR = [0, 2, 4, 5, 7, 9, 11];
const rotation = (r) => MAJOR.map((_, i) => pitchClass(MAJOR[(i + r) % 7] - MAJOR[r])).sort((a, b) => a - b);
const set = (xs) => [...new Set(xs.map(pitchClass))].sort((a, b) => a - b);

describe('the scales', () => {
  it.each([
    ['major', 0], ['dorian', 1], ['phrygian', 2], ['lydian', 3], ['mixolydian', 4], ['minor', 5],
  ])('%s is Major started on its degree %i (0-based)', (id, r) => {
    expect(scaleById(id).steps).toEqual(rotation(r));
  });

  it.each([
    ['harmonicMinor', 'the natural minor with a raised seventh', [0, 2, 3, 5, 7, 8, 11]],
    ['melodicMinor', 'the natural minor with raised sixth and seventh', [0, 2, 3, 5, 7, 9, 11]],
    ['majorPentatonic', 'Major without its fourth and seventh', [0, 2, 4, 7, 9]],
    ['minorPentatonic', 'the natural minor without its second and sixth', [0, 3, 5, 7, 10]],
  ])('%s is %s', (id, _, steps) => {
    expect(scaleById(id).steps).toEqual(steps);
  });

  it('lists ten scales, ascending from the tonic, and answers Major for an unknown id', () => {
    expect(scales).toHaveLength(10);
    for (const s of scales) expect(s.steps).toEqual(set(s.steps));
    expect(scaleById('nope')).toBe(scaleById('major'));
  });

  it('sorts scales into families', () => {
    const minorLike = scales.filter((s) => isMinorLike(s.steps)).map((s) => s.id);
    expect(minorLike).toEqual(['minor', 'harmonicMinor', 'melodicMinor', 'dorian', 'phrygian', 'minorPentatonic']);
    expect(countsAsMinor(scaleById('minorPentatonic'))).toBe(false);
    expect(countsAsMinor(scaleById('dorian'))).toBe(true);
  });
});

describe('qualityFromIntervals', () => {
  it.each([
    [4, 7, 11, 'maj7'], [3, 7, 10, 'min7'], [4, 7, 10, 'dom7'], [3, 6, 10, 'm7b5'],
    [3, 7, 11, 'min'], [3, 6, 9, 'dim'], [4, 7, undefined, 'maj'], [3, 7, undefined, 'min'],
    [3, 6, undefined, 'dim'], [4, 8, undefined, 'aug'], [4, 6, undefined, 'maj'], [5, 7, undefined, 'min'],
  ])('%i %i %s is %s', (third, fifth, seventh, quality) => {
    expect(qualityFromIntervals(third, fifth, seventh)).toBe(quality);
  });
});

// Triads and sevenths built in thirds on each degree, as theory books list them.
// The quality table has no minor-major, augmented-major or diminished seventh, so
// those degrees of the minor scales stay triads.
const FACTS = {
  major: ['maj min min maj maj min dim', 'maj7 min7 min7 maj7 dom7 min7 m7b5'],
  minor: ['min dim maj min min maj maj', 'min7 m7b5 maj7 min7 min7 maj7 dom7'],
  harmonicMinor: ['min dim aug min maj maj dim', 'min m7b5 aug min7 dom7 maj7 dim'],
  melodicMinor: ['min min aug maj maj dim dim', 'min min7 aug dom7 dom7 m7b5 m7b5'],
  dorian: ['min min maj maj min dim maj', 'min7 min7 maj7 dom7 min7 m7b5 maj7'],
  phrygian: ['min maj maj min dim maj min', 'min7 maj7 dom7 min7 m7b5 maj7 min7'],
  lydian: ['maj maj min dim maj min min', 'maj7 dom7 min7 m7b5 maj7 min7 min7'],
  mixolydian: ['maj min dim maj min min maj', 'dom7 min7 m7b5 maj7 min7 min7 maj7'],
};

describe('diatonic chords', () => {
  it.each(Object.keys(FACTS))('%s has the textbook triads and sevenths in all 12 keys', (id) => {
    const scale = scaleById(id);
    const [triads, sevenths] = FACTS[id].map((line) => line.split(' '));
    for (let key = 0; key < 12; key += 1) {
      const notes = new Set(scale.steps.map((s) => pitchClass(key + s)));
      for (const [withSevenths, qualities] of [[false, triads], [true, sevenths]]) {
        const chords = diatonicChords(key, scale, withSevenths);
        expect(chords.map((c) => c.quality)).toEqual(qualities);
        chords.forEach((chord, l) => {
          expect(chord.root).toBe(pitchClass(key + scale.steps[l]));
          expect(chord.degree).toBe(l + 1);
          expect(chord.tones).toEqual(chordTones(chord.root, chord.quality));
          for (const tone of chord.tones) expect(notes.has(tone)).toBe(true);
        });
      }
    }
  });

  it('names and labels the chords of C major and A minor', () => {
    const label = (key, id, sevenths) => diatonicChords(key, scaleById(id), sevenths).map((c) => `${c.roman} ${c.name}`).join(', ');
    expect(label(0, 'major')).toBe('I C, ii Dm, iii Em, IV F, V G, vi Am, vii° Bdim');
    expect(label(0, 'major', true)).toBe('Imaj7 Cmaj7, ii7 Dm7, iii7 Em7, IVmaj7 Fmaj7, V7 G7, vi7 Am7, viiø7 Bm7b5');
    expect(label(9, 'minor')).toBe('i Am, ii° Bdim, III C, iv Dm, v Em, VI F, VII G');
    expect(label(9, 'harmonicMinor')).toBe('i Am, ii° Bdim, III+ Caug, iv Dm, V E, VI F, vii° G#dim');
  });

  it('labels a pentatonic scale with digits and builds from its own steps', () => {
    const chords = diatonicChords(0, scaleById('majorPentatonic'));
    expect(chords.map((c) => c.roman)).toEqual(['1', '2', '3', '4', '5']);
    expect(chords[0]).toMatchObject({ root: 0, quality: 'maj', name: 'C' });
    expect(chords[1]).toMatchObject({ root: 2, quality: qualityFromIntervals(5, 10) });
    expect(diatonicChords(0, { id: 'x', name: 'x', steps: [0, 3, 7, 10] })).toEqual([]);
  });
});
