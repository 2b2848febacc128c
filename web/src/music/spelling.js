// Which keys the page writes with flats. A key is spelled from the major scale
// that holds its notes: F major and D minor have B flat, not A sharp.
import { keyTonic } from './keys.js';
import { flatNames, pitchClass, pitchClassName } from './notes.js';
import { isMinorLike, parentScale, scaleById } from './scales.js';

const MAJOR = [0, 2, 4, 5, 7, 9, 11];
const FLAT_SIDE = new Set([5, 10, 3, 8, 1]);

const asScale = (scale) => (typeof scale === 'string' ? scaleById(scale) : scale);

// The tonic of the major scale whose notes a scale on this key uses; a scale that
// is no mode of Major (harmonic and melodic minor, the pentatonics) counts as the
// natural minor or major of its family.
export function parentMajor(key, scale) {
  const { steps } = asScale(scale);
  const notes = new Set(steps.map((s) => pitchClass(key + s)));
  if (steps.length === 7) {
    for (let t = 0; t < 12; t += 1) {
      if (MAJOR.every((s) => notes.has(pitchClass(t + s)))) return t;
    }
  }
  return pitchClass(isMinorLike(steps) ? key + 3 : key);
}

// True when a key is written with flats: its parent major is on the flat side, or
// its key name already carries a flat (Db minor).
export function spellsWithFlats(key, scale) {
  const s = asScale(scale);
  const index = pitchClass(key) + (isMinorLike(s.steps) ? 12 : 0);
  return FLAT_SIDE.has(parentMajor(key, s)) || keyTonic(index).includes('b');
}

export function tonicName(key, scale) {
  return pitchClassName(key, spellsWithFlats(key, scale));
}

const LETTERS = 'CDEFGAB';
const NATURAL = [0, 2, 4, 5, 7, 9, 11];
const ACCIDENTAL = { 0: '', 1: '#', 2: '##', 10: 'bb', 11: 'b' };

// One letter per degree from the tonic as the key is spelled, with a double
// sign where one falls (Db phrygian has Ebb and Bbb; D harmonic minor Bb and
// C#). A pentatonic takes the letters of its degrees in the parent scale.
export function scaleNoteNames(key, scale) {
  const s = asScale(scale);
  const flats = spellsWithFlats(key, s);
  const letter = LETTERS.indexOf(pitchClassName(key, flats)[0]);
  const parent = parentScale(s).steps;
  return s.steps.map((step) => {
    const pc = pitchClass(key + step);
    const degree = parent.indexOf(step);
    const l = (letter + degree) % 7;
    const sign = degree < 0 ? undefined : ACCIDENTAL[pitchClass(pc - NATURAL[l])];
    return sign === undefined ? pitchClassName(pc, flats) : LETTERS[l] + sign;
  });
}

const SHARP = /([A-G])#/g;

// Chord names are made with sharps; a flat key shows them with flats.
export function respellName(name, flats) {
  if (!flats) return name;
  return name.replace(SHARP, (_, letter) => flatNames[pitchClass('C D EF G A B'.indexOf(letter) + 1)]);
}

// A numeral's own sign says how its chord is written, whatever the key's side:
// bII in A minor is Bb, #IV in F major stays B and in C major F#.
export function chordDisplayName(chord, flats) {
  const sign = /^[b#]/.exec(chord.roman ?? '')?.[0];
  return respellName(chord.name, sign ? sign === 'b' : flats);
}
