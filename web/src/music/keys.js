// Key indices 0-11 are the major keys on C to B, 12-23 the minor keys.
import { flatNames, pitchNames } from './notes.js';

const FLAT_MAJORS = new Set([1, 3, 5, 8, 10]);
const FLAT_MINORS = new Set([1, 3, 8, 10]);

// A key index as stored or received: only an integer 0 to 23 names a key.
export function isKeyIndex(value) {
  return Number.isInteger(value) && value >= 0 && value <= 23;
}

export function isMinorKey(index) {
  return index >= 12;
}

export function keyTonic(index) {
  const tonic = index % 12;
  const flats = (isMinorKey(index) ? FLAT_MINORS : FLAT_MAJORS).has(tonic);
  return (flats ? flatNames : pitchNames)[tonic];
}

export function keyName(index) {
  return `${keyTonic(index)} ${isMinorKey(index) ? 'minor' : 'major'}`;
}

const CAMELOT_MAJOR = ['8B', '3B', '10B', '5B', '12B', '7B', '2B', '9B', '4B', '11B', '6B', '1B'];
const CAMELOT_MINOR = ['5A', '12A', '7A', '2A', '9A', '4A', '11A', '6A', '1A', '8A', '3A', '10A'];
const CAMELOT = [...CAMELOT_MAJOR, ...CAMELOT_MINOR];

export function camelotCode(index) {
  return CAMELOT[index];
}

export function keyFromCamelot(code) {
  const found = CAMELOT.indexOf(String(code).trim().toUpperCase());
  return found < 0 ? null : found;
}

export function relativeKey(index) {
  return isMinorKey(index) ? (index - 12 + 3) % 12 : 12 + ((index + 9) % 12);
}

function camelotNeighbour(index, by) {
  const code = camelotCode(index);
  const number = Number(code.slice(0, -1));
  const next = ((number - 1 + by + 12) % 12) + 1;
  return keyFromCamelot(`${next}${code.slice(-1)}`);
}

export function mixingKeys(index) {
  return [camelotNeighbour(index, -1), camelotNeighbour(index, 1), relativeKey(index)];
}
