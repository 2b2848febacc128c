// A wobble bass: notes in the key with a filter rate per note, and the lane
// that wobbles the filter along them, closed again at every note.
import { clamp } from '../../../music/noteHelpers.js';
import { pitchClass } from '../../../music/notes.js';
import { pointList, round } from './points.js';
import { seededRandom } from './random.js';

const style = (about, rates, lengths, rest, roll) => Object.freeze({ about, rates, lengths, rest, roll });

export const WOBBLE_STYLES = Object.freeze({
  dubstep: style('140 half-time: 1/4 and 1/8 wobbles, triplets, a 1/16 roll into the next bar', [1, 0.5, 0.5, 1 / 3, 0.25, 2], [1, 0.5, 1, 1.5, 2], 0.08, true),
  riddim: style('steady triplet and 1/16 wobbles with gaps between the hits', [1 / 3, 1 / 3, 0.25], [0.5, 0.75, 1, 0.5], 0.3, false),
  brostep: style('fast, changing every half beat: 1/16, 1/16 triplets, 1/32 screeches', [0.25, 1 / 6, 0.125, 0.5], [0.5, 0.25, 0.5, 1], 0.05, true),
  halftime: style('slow and heavy: half-note and quarter wobbles, long notes', [2, 1, 1, 0.5], [2, 1, 2], 0.05, false),
  dnb: style('a reese that breathes: one wobble a bar or half bar, long notes', [4, 2, 2, 1], [4, 2, 4], 0, false),
  house: style('wobble house: 1/4 and 1/8, a note a beat or two', [1, 0.5], [1, 2, 1], 0.1, false),
});

const ROLL_RATE = 0.125;
const EPS = 1e-9;

// The draws come in a fixed order, so a seed always gives the same part.
export function wobbleNotes(styleName, bars, beatsPerBar, root, steps, seed) {
  const chosen = WOBBLE_STYLES[styleName] ?? WOBBLE_STYLES.dubstep;
  const draw = seededRandom(seed * 31 + 17);
  const pick = (items) => items[Math.floor(draw() * items.length) % items.length];
  const base = 36 + pitchClass(root); // octave 1, whatever root was given
  const third = steps[2] ?? 3;
  const fifth = steps[4] ?? 7;
  const seventh = steps[6] ?? 10;
  const notes = [];
  const segments = [];
  for (let b = 0; b < bars; b += 1) {
    const barEnd = (b + 1) * beatsPerBar;
    let x = b * beatsPerBar;
    let first = true;
    while (x < barEnd - EPS) {
      const rest = barEnd - x;
      const roll = chosen.roll && b === bars - 1 && rest <= 1 + EPS;
      let length = roll ? rest : Math.min(rest, pick(chosen.lengths));
      if (length < 0.25) length = rest;
      if (!first && !roll && draw() < chosen.rest) {
        x += Math.min(rest, 0.5);
        continue;
      }
      const rate = roll ? ROLL_RATE : pick(chosen.rates);
      const q = draw();
      let pitch = base;
      if (!(first && b % 2 === 0)) {
        if (q < 0.5) pitch = base;
        else if (q < 0.68) pitch = base + 12;
        else if (q < 0.8) pitch = base + fifth;
        else if (q < 0.9) pitch = base + third;
        else pitch = base + seventh - 12;
      }
      const velocity = Math.round(104 + 16 * draw());
      notes.push({ pitch, start: x, duration: length, velocity });
      segments.push({ start: x, length, rate });
      x += length;
      first = false;
    }
  }
  const end = bars * beatsPerBar;
  return { notes: notes.filter((n) => n.start < end - EPS), segments: segments.filter((s) => s.start < end - EPS) };
}

const OPENING = {
  saw_down: (f) => 1 - f,
  square: (f) => (f < 0.5 ? 1 : 0),
  sine: (f) => (1 - Math.cos(2 * Math.PI * f)) / 2,
};

// shape: sine, saw_down or square; values 0..1 of the control's range.
export function wobbleLane(segments, centre, depth, end, shape = 'sine') {
  const open = OPENING[shape] ?? OPENING.sine;
  const u = (h) => round(clamp(centre + h * depth * (1 - centre), 0, 1), 4);
  const made = [{ time: 0, value: u(0) }];
  for (const { start, length, rate } of segments) {
    if (start > 0) made.push({ time: start - 0.002, value: made.at(-1).value });
    const n = Math.max(6, Math.ceil((length / rate) * 12));
    for (let k = 0; k <= n; k += 1) {
      const t = k === n ? start + length - 0.002 : start + (length * k) / n;
      made.push({ time: t, value: u(open((((t - start) / rate) % 1 + 1) % 1)) });
    }
    made.push({ time: start + length, value: u(0) });
  }
  made.push({ time: end, value: u(0) });
  const out = pointList(0, end);
  for (const p of made.sort((a, b) => a.time - b.time)) out.add(p.time, p.value);
  return out.done();
}
