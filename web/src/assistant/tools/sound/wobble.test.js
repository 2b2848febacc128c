import { describe, expect, it } from 'vitest';
import { WOBBLE_STYLES, wobbleLane, wobbleNotes } from './wobble.js';

const MINOR = [0, 2, 3, 5, 7, 8, 10];

describe('wobbleNotes', () => {
  it.each(Object.keys(WOBBLE_STYLES))('%s in 3/4 with 2 bars stays inside the first 6 beats, one segment a note', (style) => {
    for (const seed of [1, 2, 3, 99]) {
      const { notes, segments } = wobbleNotes(style, 2, 3, 5, MINOR, seed);
      expect(notes.length).toBeGreaterThan(0);
      expect(notes.every((n) => n.start >= 0 && n.start + n.duration <= 6 + 1e-9)).toBe(true);
      expect(segments.map((s) => [s.start, s.length])).toEqual(notes.map((n) => [n.start, n.duration]));
      expect(notes.every((n) => n.velocity >= 104 && n.velocity <= 120)).toBe(true);
    }
  });

  it('starts every even bar on the root in octave 1, and rolls into the next bar on the last beat', () => {
    const { notes, segments } = wobbleNotes('dubstep', 4, 4, 9, MINOR, 1);
    for (const bar of [0, 2]) expect(notes.find((n) => n.start === bar * 4).pitch).toBe(45);
    expect(segments.at(-1)).toMatchObject({ rate: 0.125 });
    expect(segments.at(-1).start + segments.at(-1).length).toBe(16);
  });

  it('takes the pitch class of a negative root as a true modulo', () => {
    expect(wobbleNotes('riddim', 4, 4, -3, MINOR, 5)).toEqual(wobbleNotes('riddim', 4, 4, 9, MINOR, 5));
    expect(Math.min(...wobbleNotes('dubstep', 8, 4, -3, MINOR, 5).notes.map((n) => n.pitch))).toBeGreaterThanOrEqual(45 - 2);
  });

  it('falls back to dubstep for a style it does not know', () => {
    expect(wobbleNotes('polka', 2, 4, 0, MINOR, 1)).toEqual(wobbleNotes('dubstep', 2, 4, 0, MINOR, 1));
  });
});

describe('wobbleLane', () => {
  const segments = [{ start: 0, length: 2, rate: 0.5 }, { start: 2, length: 2, rate: 1 }];

  it.each(['sine', 'saw_down', 'square'])('%s closes again at every note and stays in order and range', (shape) => {
    const points = wobbleLane(segments, 0.2, 1, 4, shape);
    expect(points.every((p, i) => i === 0 || p.time > points[i - 1].time)).toBe(true);
    expect(points.every((p) => p.value >= 0.2 && p.value <= 1 && p.time <= 4)).toBe(true);
    expect(points.find((p) => Math.abs(p.time - 1.998) < 1e-9).value).toBe(0.2); // closed just before the next note
    expect(points.at(-1)).toEqual({ time: 4, value: 0.2 });
  });

  it('wobbles at the segment rate: a sine fully open half way through each cycle', () => {
    const points = wobbleLane([{ start: 0, length: 1, rate: 0.5 }], 0, 1, 1, 'sine');
    expect(points.find((p) => Math.abs(p.time - 0.25) < 1e-9).value).toBe(1);
    expect(points.find((p) => Math.abs(p.time - 0.5) < 1e-9).value).toBe(0);
  });
});
