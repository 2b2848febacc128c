import { pitchClass, pitchNames } from './notes.js';

const quality = (id, intervals, suffix) => Object.freeze({ id, intervals: Object.freeze(intervals), suffix });

// Also the search order of the chord recogniser.
export const chordQualities = Object.freeze([
  quality('maj', [0, 4, 7], ''),
  quality('min', [0, 3, 7], 'm'),
  quality('dim', [0, 3, 6], 'dim'),
  quality('aug', [0, 4, 8], 'aug'),
  quality('maj7', [0, 4, 7, 11], 'maj7'),
  quality('min7', [0, 3, 7, 10], 'm7'),
  quality('dom7', [0, 4, 7, 10], '7'),
  quality('m7b5', [0, 3, 6, 10], 'm7b5'),
  quality('dim7', [0, 3, 6, 9], 'dim7'),
  quality('sus2', [0, 2, 7], 'sus2'),
  quality('sus4', [0, 5, 7], 'sus4'),
  quality('dom9', [0, 4, 7, 10, 14], '9'),
  quality('min9', [0, 3, 7, 10, 14], 'm9'),
  quality('maj9', [0, 4, 7, 11, 14], 'maj9'),
]);

const byId = new Map(chordQualities.map((q) => [q.id, q]));

export function chordTones(root, qualityId) {
  return byId.get(qualityId).intervals.map((i) => pitchClass(root + i));
}

const SEVENTHS = { '4-7-11': 'maj7', '3-7-10': 'min7', '4-7-10': 'dom7', '3-6-10': 'm7b5' };
const TRIADS = { '4-7': 'maj', '3-7': 'min', '3-6': 'dim', '4-8': 'aug' };

export function qualityFromIntervals(third, fifth, seventh) {
  if (seventh !== undefined && seventh !== null) {
    const found = SEVENTHS[`${third}-${fifth}-${seventh}`];
    if (found) return found;
  }
  return TRIADS[`${third}-${fifth}`] ?? (third === 4 ? 'maj' : 'min');
}

export function chordName(root, qualityId, bass) {
  const name = pitchNames[pitchClass(root)] + byId.get(qualityId).suffix;
  if (bass === undefined || bass === null || pitchClass(bass) === pitchClass(root)) return name;
  return `${name}/${pitchNames[pitchClass(bass)]}`;
}

export function makeChord(root, qualityId, degree, roman, bass) {
  const chord = { root, quality: qualityId, degree, roman, name: chordName(root, qualityId, bass), tones: chordTones(root, qualityId) };
  if (bass !== undefined && bass !== null) chord.bass = bass;
  return chord;
}
