import { describe, expect, it } from 'vitest';
import { diatonicChords } from './diatonic.js';
import { progressions, splitSymbol } from './progressions.js';
import { parseRoman } from './roman.js';
import { scaleById } from './scales.js';

const C = 0;
const A = 9;

describe('parseRoman', () => {
  it.each([
    ['V7/V', C, 'major', { root: 2, quality: 'dom7', name: 'D7', degree: 0, roman: 'V7/V' }],
    ['V7/ii', C, 'major', { root: 9, quality: 'dom7', name: 'A7', degree: 0 }],
    ['vii°7/V', C, 'major', { root: 6, quality: 'dim7', name: 'F#dim7', degree: 0 }],
    ['V7/IV', C, 'major', { root: 0, quality: 'dom7', name: 'C7' }],
    ['bII6', C, 'minor', { root: 1, quality: 'maj', bass: 5, name: 'C#/F', degree: 0 }],
    ['#iv°7', C, 'major', { root: 6, quality: 'dim7', name: 'F#dim7', degree: 0 }],
    ['iiø7', C, 'minor', { root: 2, quality: 'm7b5', name: 'Dm7b5', degree: 2 }],
    ['viiø7', C, 'major', { root: 11, quality: 'm7b5', name: 'Bm7b5', degree: 7 }],
    ['vii°7', C, 'major', { root: 11, quality: 'dim7', name: 'Bdim7' }],
    ['I64', C, 'major', { root: 0, quality: 'maj', bass: 7, name: 'C/G', degree: 1 }],
    ['I6', C, 'major', { root: 0, quality: 'maj', bass: 4, name: 'C/E' }],
    ['V65', C, 'major', { root: 7, quality: 'dom7', bass: 11, name: 'G7/B' }],
    ['ii43', C, 'major', { root: 2, quality: 'min7', bass: 9, name: 'Dm7/A' }],
    ['V42', C, 'major', { root: 7, quality: 'dom7', bass: 5, name: 'G7/F' }],
    ['vii°65', C, 'major', { root: 11, quality: 'dim7', bass: 2, name: 'Bdim7/D' }],
    ['vii°6', C, 'major', { root: 11, quality: 'dim', bass: 2, name: 'Bdim/D' }],
    ['iv6', A, 'minor', { root: 2, quality: 'min', bass: 5, name: 'Dm/F' }],
    ['bVII', C, 'major', { root: 10, quality: 'maj', name: 'A#', degree: 0 }],
    ['bVImaj7', C, 'minor', { root: 8, quality: 'maj7', name: 'G#maj7' }],
    ['III+', A, 'harmonicMinor', { root: 0, quality: 'aug', name: 'Caug', degree: 3 }],
    ['I9', C, 'major', { quality: 'dom9', name: 'C9' }],
    ['ii9', C, 'major', { quality: 'min9', name: 'Dm9' }],
    ['Imaj9', C, 'major', { quality: 'maj9', name: 'Cmaj9' }],
    ['Vsus4', C, 'major', { root: 7, quality: 'sus4', name: 'Gsus4' }],
    ['Isus2', C, 'major', { quality: 'sus2', name: 'Csus2' }],
    ['iidim', C, 'major', { quality: 'dim', name: 'Ddim' }],
    ['  V7 ', C, 'major', { quality: 'dom7', roman: 'V7' }],
    ['III', A, 'minor', { root: 0, quality: 'maj', degree: 3 }],
    ['VII', A, 'minor', { root: 7, quality: 'maj', name: 'G' }],
  ])('reads %s in key %i %s', (symbol, key, scaleId, chord) => {
    expect(parseRoman(symbol, key, scaleById(scaleId))).toMatchObject(chord);
  });

  it.each(['', 'VIII', 'IIII', 'x', 'V7b9', 'V7/Q', '/V', 'Vmaj'])('refuses %j', (symbol) => {
    expect(parseRoman(symbol, C, scaleById('major'))).toBeNull();
  });

  it('gives the tones of the chord in interval order', () => {
    expect(parseRoman('V7', C, scaleById('major')).tones).toEqual([7, 11, 2, 5]);
  });

  it('reads back the labels of the seventh chords of every seven-note scale', () => {
    for (const scale of [scaleById('major'), scaleById('dorian'), scaleById('melodicMinor')]) {
      for (const chord of diatonicChords(2, scale, true)) {
        expect(parseRoman(chord.roman, 2, scale)).toMatchObject({ root: chord.root, quality: chord.quality });
      }
    }
  });
});

describe('the leading tone in minor', () => {
  it.each([
    ['vii°7', 'minor', 'G#dim7'], ['vii°', 'minor', 'G#dim'], ['viidim7', 'minor', 'G#dim7'], ['viidim', 'phrygian', 'G#dim'],
    ['vii°7', 'dorian', 'G#dim7'], ['vii°7', 'harmonicMinor', 'G#dim7'], ['vii°65', 'minor', 'G#dim7/B'],
  ])('%s in A %s is %s', (symbol, scaleId, name) => {
    expect(parseRoman(symbol, A, scaleById(scaleId)).name).toBe(name);
  });

  it('leaves the flat seventh to an accidental or a major numeral', () => {
    expect(parseRoman('bvii°7', A, scaleById('minor')).name).toBe('Gdim7');
    expect(parseRoman('VII', A, scaleById('minor')).name).toBe('G');
  });
});

describe('numerals on a pentatonic scale', () => {
  const majorPentatonic = scaleById('majorPentatonic');
  const minorPentatonic = scaleById('minorPentatonic');

  it.each([
    ['V', majorPentatonic, 'G'], ['IV', majorPentatonic, 'F'], ['vi', majorPentatonic, 'Am'], ['vii°', majorPentatonic, 'Bdim'],
    ['i', minorPentatonic, 'Cm'], ['bVI', minorPentatonic, 'G#'], ['VI', minorPentatonic, 'G#'], ['v7', minorPentatonic, 'Gm7'],
  ])('reads %s through the parent scale', (symbol, scale, name) => {
    expect(parseRoman(symbol, C, scale).name).toBe(name);
  });

  it.each([
    ['Four chords', 'I V vi IV', 9, minorPentatonic, 'Am Em F Dm'],
    ['Four chords', 'I V vi IV', 0, majorPentatonic, 'C G Am F'],
    ['Minor sevenths', 'i7 bVImaj7 bIII bVII', 9, minorPentatonic, 'Am7 Fmaj7 C G'],
    ['a major row', 'IV7 V I', 2, minorPentatonic, 'Gm7 Am Dm'],
  ])('plays %s on a pentatonic with the parent scale\'s chords', (_, symbols, key, scale, names) => {
    expect(symbols.split(' ').map((sym) => parseRoman(sym, key, scale).name).join(' ')).toBe(names);
  });

  // The leading-tone chord of a minor key is the harmonic minor's, as it is for the natural minor itself.
  const leadingTone = (text, scale) => scale === minorPentatonic && /^vii(°|dim)/.test(text);
  it('keeps every row chord without a sign inside the parent scale', () => {
    const faults = [];
    for (const scale of [majorPentatonic, minorPentatonic]) {
      const parent = scaleById(scale === minorPentatonic ? 'minor' : 'major');
      for (let key = 0; key < 12; key += 1) {
        const inParent = new Set(parent.steps.map((st) => (key + st) % 12));
        for (const row of progressions) {
          for (const symbol of row.chords) {
            const text = splitSymbol(symbol).chord;
            const chord = parseRoman(text, key, scale);
            if (chord && /^[ivIV]/.test(text) && !text.includes('/') && !leadingTone(text, scale) && !chord.tones.every((t) => inParent.has(t))) faults.push(`${key} ${scale.id} ${row.id} ${text} ${chord.name}`);
          }
        }
      }
    }
    expect(faults).toEqual([]);
  });

  it("reads the grid's digit labels back as the same chords", () => {
    for (const chord of diatonicChords(4, majorPentatonic)) {
      expect(parseRoman(chord.roman, 4, majorPentatonic)).toEqual(chord);
    }
    expect(parseRoman('6', C, majorPentatonic)).toBeNull();
    expect(parseRoman('3', C, scaleById('major'))).toBeNull();
  });
});
