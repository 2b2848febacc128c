// Parameter movement: the riser's filter sweep and smooth joins between values.
import { clamp, cleanNotes } from '../noteHelpers.js';
import { makeNote, orDefault } from './options.js';

export function rampPoints(from, to, length, power, count = 9) {
  return Array.from({ length: count }, (_, i) => {
    const x = i / (count - 1);
    return [x * length, from + (to - from) * x ** power];
  });
}

export function generateRiser(options = {}) {
  const length = clamp(orDefault(options.bars, 4), 0.25, 16) * orDefault(options.beatsPerBar, 4);
  const curve = clamp(orDefault(options.curve, 2), 0.5, 4);
  const notes = cleanNotes([makeNote(orDefault(options.pitch, 60), 0, length, 110)], length);
  const ramp = { parameter: 'Frequency', points: rampPoints(orDefault(options.cutoffBottom, 200), orDefault(options.cutoffTop, 16000), length, curve) };
  return { notes, ramps: [ramp], length };
}

// An S-curve for each move across a join: flat, then the move, then flat.
export function smoothJoin(options = {}) {
  const before = clamp(orDefault(options.before, 4), 0, 32);
  const after = clamp(orDefault(options.after, 4), 0, 32);
  const span = before + after;
  return (options.moves ?? []).map(({ parameter, from, to }) => ({
    parameter,
    points: Array.from({ length: 9 }, (_, i) => {
      const x = i / 8;
      return [x * span, from + (to - from) * x * x * (3 - 2 * x)];
    }),
  }));
}
