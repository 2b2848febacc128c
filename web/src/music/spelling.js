// Which keys the page writes with flats. A key is spelled from the major scale
// that holds its notes: F major and D minor have B flat, not A sharp.
import { keyTonic } from './keys.js';
import { flatNames, pitchClass, pitchClassName } from './notes.js';
import { isMinorLike, scaleById } from './scales.js';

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
const ACCIDENTAL = { 0: '', 1: '#', 11: 'b' };

// A seven-note scale takes one letter per degree (D harmonic minor has B flat and
// C sharp); other scales, and any degree a single sign cannot spell, use the key's
// side alone.
export function scaleNoteNames(key, scale) {
  const s = asScale(scale);
  const flats = spellsWithFlats(key, s);
  const letter = LETTERS.indexOf(pitchClassName(key, flats)[0]);
  return s.steps.map((step, i) => {
    const pc = pitchClass(key + step);
    if (s.steps.length === 7) {
      const l = (letter + i) % 7;
      const sign = ACCIDENTAL[pitchClass(pc - NATURAL[l])];
      if (sign !== undefined) return LETTERS[l] + sign;
    }
    return pitchClassName(pc, flats);
  });
}

const SHARP = /([A-G])#/g;

// Chord names are made with sharps; a flat key shows them with flats.
export function respellName(name, flats) {
  if (!flats) return name;
  return name.replace(SHARP, (_, letter) => flatNames[pitchClass('C D EF G A B'.indexOf(letter) + 1)]);
}
