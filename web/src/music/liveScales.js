// Live's scale names and the page's scale ids, both ways, so that what the
// tabs write and what the Assistant reads stay one table.
import { scaleById } from './scales.js';

export const liveScaleNames = Object.freeze({
  major: 'Major',
  minor: 'Minor',
  harmonicMinor: 'Harmonic Minor',
  melodicMinor: 'Melodic Minor',
  dorian: 'Dorian',
  phrygian: 'Phrygian',
  lydian: 'Lydian',
  mixolydian: 'Mixolydian',
  majorPentatonic: 'Major Pentatonic',
  minorPentatonic: 'Minor Pentatonic',
});

// Live's name for a scale id; "Major" for an id Live has no name for here.
export function liveScaleName(scaleId) {
  return Object.hasOwn(liveScaleNames, scaleId) ? liveScaleNames[scaleId] : 'Major';
}

// A Live scale name as an id: the first word in lower case, each further word
// (split at blanks and hyphens) capitalised, joined ("Harmonic Minor" is
// "harmonicMinor"). The id may name no scale of the page's.
export function liveScaleId(name) {
  const words = String(name ?? '').trim().split(/[\s-]+/).filter(Boolean);
  return words.map((w, i) => (i === 0 ? w.toLowerCase() : w[0].toUpperCase() + w.slice(1).toLowerCase())).join('');
}

// The page's scale for a Live scale name: the major scale for one it lacks.
export function scaleOfLiveName(name) {
  return scaleById(liveScaleId(name));
}
