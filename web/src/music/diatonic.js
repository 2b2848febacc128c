import { makeChord, qualityFromIntervals } from './chordQualities.js';
import { pitchClass } from './notes.js';

const NUMERALS = ['I', 'II', 'III', 'IV', 'V', 'VI', 'VII'];
const LOWER = new Set(['min', 'min7', 'dim', 'm7b5']);
const MARK = { dim: '°', m7b5: 'ø7', aug: '+', maj7: 'maj7', min7: '7', dom7: '7' };

export const romanNumerals = NUMERALS;

export function romanLabel(degree, qualityId) {
  const numeral = NUMERALS[degree - 1];
  return (LOWER.has(qualityId) ? numeral.toLowerCase() : numeral) + (MARK[qualityId] ?? '');
}

// The chords built in thirds on each degree of a scale, from its own steps.
export function diatonicChords(key, scale, sevenths = false) {
  const { steps } = scale;
  const n = steps.length;
  if (n < 5) return [];
  const above = (l, k) => (steps[(l + k) % n] + 12 * Math.floor((l + k) / n) - steps[l]) % 12;
  return steps.map((step, l) => {
    const quality = qualityFromIntervals(above(l, 2), above(l, 4), sevenths ? above(l, 6) : undefined);
    const roman = n === 7 ? romanLabel(l + 1, quality) : String(l + 1);
    return makeChord(pitchClass(key + step), quality, l + 1, roman);
  });
}
