// The Live 11 note fields (probability, velocity range, release velocity) on
// the notes a tool's `only` picks.
import { isObject } from '../../../bridge/read.js';
import { byStartThenPitch, clamp } from '../../../music/noteHelpers.js';
import { numberOr } from './inputs.js';

const OFF_GRID = 0.001;

function fieldsOf(input) {
  const fields = {};
  if (typeof input.probability === 'number') fields.probability = clamp(input.probability, 0, 1);
  if (typeof input.velocity_range === 'number') fields.velocity_deviation = clamp(input.velocity_range, -127, 127);
  if (typeof input.release_velocity === 'number') fields.release_velocity = clamp(Math.round(input.release_velocity), 0, 127);
  return fields;
}

// A filter of the notes only names (every aside).
function picks(only) {
  const tests = [];
  if (Array.isArray(only.pitches)) tests.push((note) => only.pitches.includes(note.pitch));
  if (typeof only.offbeat === 'boolean') {
    tests.push((note) => (Math.abs(note.start - Math.round(note.start)) > OFF_GRID) === only.offbeat);
  }
  if (typeof only.below_velocity === 'number') tests.push((note) => note.velocity < only.below_velocity);
  return (note) => tests.every((test) => test(note));
}

export function applyNoteFields(notes, input) {
  const fields = fieldsOf(input ?? {});
  if (Object.keys(fields).length === 0) return notes;
  const only = isObject(input.only) ? input.only : {};
  const passes = picks(only);
  let of = 1;
  let n = 1;
  if (isObject(only.every)) {
    of = Math.max(1, Math.round(numberOr(only.every.of, 1)));
    n = clamp(Math.round(numberOr(only.every.n, 1)), 1, of);
  }
  const changed = new Set();
  let count = 0;
  for (const note of [...notes].sort(byStartThenPitch)) {
    if (!passes(note)) continue;
    if (count % of === n - 1) changed.add(note);
    count += 1;
  }
  return notes.map((note) => (changed.has(note) ? { ...note, ...fields } : note));
}
