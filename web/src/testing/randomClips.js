// Seeded random clips for the generators' property tests.
import { xorshift32 } from '../music/noteHelpers.js';

const CHORDS = [[0, 4, 7], [0, 3, 7], [0, 4, 7, 10], [0, 3, 7, 10], [0, 3, 6], [0, 5, 7], [0, 4, 7, 11, 14]];

// A chord clip: chords of 1 to 4 beats, sometimes overlapping, sometimes with gaps.
export function randomChordClip(seed, chords = 8) {
  const draw = xorshift32(seed);
  const notes = [];
  let t = 0;
  for (let i = 0; i < chords; i += 1) {
    const shape = CHORDS[Math.floor(draw() * CHORDS.length)];
    const root = 40 + Math.floor(draw() * 30);
    const length = 1 + Math.floor(draw() * 4);
    const gap = draw() < 0.2 ? 0.5 : 0;
    for (const i2 of shape) {
      notes.push({ pitch: root + i2, start: t + (draw() < 0.1 ? 0.25 : 0), duration: length * (0.8 + draw() * 0.4), velocity: 60 + Math.floor(draw() * 60), mute: false });
    }
    t += length + gap;
  }
  return notes;
}

// A melody: one note at a time, short and long, now and then muted.
export function randomMelody(seed, count = 24) {
  const draw = xorshift32(seed);
  const notes = [];
  let t = 0;
  for (let i = 0; i < count; i += 1) {
    const duration = [0.25, 0.5, 1, 2, 3][Math.floor(draw() * 5)];
    notes.push({ pitch: 55 + Math.floor(draw() * 24), start: t, duration, velocity: 50 + Math.floor(draw() * 70), mute: draw() < 0.05 });
    t += duration;
  }
  return notes;
}

// Notes anywhere, of any size: the shapes the Assistant may hand over.
export function randomNotes(seed, count = 40, length = 16) {
  const draw = xorshift32(seed);
  return Array.from({ length: count }, () => ({
    pitch: Math.floor(draw() * 140) - 6, start: draw() * length, duration: 0.05 + draw() * 3, velocity: Math.floor(draw() * 140) - 6, mute: false,
  }));
}

// What every generator promises of its notes; checked without an assertion per
// note, so the property tests over thousands of notes stay quick. Two notes of
// one pitch at one start are a fault: Live plays them as a flam or drops one.
export function expectPlayable(expect, notes, length) {
  const faults = [];
  notes.forEach((n, i) => {
    if (!(Number.isInteger(n.pitch) && n.pitch >= 0 && n.pitch <= 127)) faults.push(`pitch ${n.pitch} at ${i}`);
    if (!(Number.isInteger(n.velocity) && n.velocity >= 1 && n.velocity <= 127)) faults.push(`velocity ${n.velocity} at ${i}`);
    if (!(n.start >= 0 && n.start < length)) faults.push(`start ${n.start} at ${i}`);
    if (!(n.duration > 0 && n.start + n.duration <= length + 1e-9)) faults.push(`duration ${n.duration} at ${i}`);
    const p = notes[i - 1];
    if (p && !(p.start < n.start || (p.start === n.start && p.pitch <= n.pitch))) faults.push(`order at ${i}`);
    if (p && p.start === n.start && p.pitch === n.pitch) faults.push(`pitch ${n.pitch} twice at ${n.start}`);
  });
  expect(faults).toEqual([]);
}
