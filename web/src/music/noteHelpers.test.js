import { describe, expect, it } from 'vitest';
import { cleanNotes, humanise, snapToScale, xorshift32 } from './noteHelpers.js';

const note = (pitch, start, duration = 1, velocity = 100) => ({ pitch, start, duration, velocity, mute: false });

function randomNotes(seed, count, length = 16) {
  const draw = xorshift32(seed);
  return Array.from({ length: count }, () => note(Math.floor(draw() * 128), Math.floor(draw() * length * 4) / 4, 0.25 + draw() * 2, 1 + Math.floor(draw() * 127)));
}

describe('xorshift32', () => {
  it("gives Marsaglia's published sequence for seed 2463534242", () => {
    const draw = xorshift32(2463534242);
    const words = Array.from({ length: 5 }, () => draw() * 2 ** 32);
    expect(words).toEqual([723471715, 2497366906, 2064144800, 2008045182, 3532304609]);
  });

  it('starts a zero seed from the golden ratio word', () => {
    const zero = xorshift32(0);
    const golden = xorshift32(0x9E3779B9);
    expect([zero(), zero(), zero()]).toEqual([golden(), golden(), golden()]);
  });

  it('reads every seed as an unsigned 32-bit word and stays in [0, 1)', () => {
    const negative = xorshift32(-1);
    const unsigned = xorshift32(0xFFFFFFFF);
    const a = Array.from({ length: 2000 }, negative);
    expect(a).toEqual(Array.from({ length: 2000 }, unsigned));
    expect(a.every((x) => x >= 0 && x < 1)).toBe(true);
    expect(xorshift32(1)()).not.toBe(xorshift32(2)());
  });
});

describe('cleanNotes', () => {
  it.each([
    ['drops a note that starts at the clip end', [note(60, 4)], []],
    ['drops a note before the start', [note(60, -0.5)], []],
    ['drops a note of no length', [note(60, 1, 0)], []],
    ['cuts a note that overhangs the end', [note(60, 3, 2)], [note(60, 3, 1)]],
    ['rounds and clamps pitch and velocity', [note(130.4, 0, 1, 0.2), note(-3, 1, 1, 200.6)], [note(127, 0, 1, 1), note(0, 1, 1, 127)]],
    ['sorts by start, then pitch', [note(64, 1), note(60, 1), note(72, 0)], [note(72, 0), note(60, 1), note(64, 1)]],
    ['drops notes with a pitch, start or duration that is not a number',
      [note(NaN, 0), note(60, Infinity), note(60, 0, NaN), note('x', 0), note(62, 0)], [note(62, 0)]],
    ['plays a velocity that is not a number at 100', [note(60, 0, 1, NaN), note(61, 0, 1, undefined)], [note(60, 0, 1, 100), note(61, 0, 1, 100)]],
  ])('%s', (_, given, wanted) => {
    expect(cleanNotes(given, 4)).toEqual(wanted);
  });
});

describe('humanise', () => {
  it('answers the very same notes, unclamped, for amount 0', () => {
    const notes = [note(200, 1.3, 1, 500)];
    expect(humanise(notes, 0)).toBe(notes);
    expect(humanise(notes, -1, { timing: 0.25 })).toBe(notes);
  });

  it('gives the same notes for the same seed and others for another', () => {
    const notes = randomNotes(3, 64);
    const a = humanise(notes, 0.6, { seed: 9, timing: 0.2 });
    expect(humanise(notes, 0.6, { seed: 9, timing: 0.2 })).toEqual(a);
    expect(humanise(notes, 0.6, { seed: 10, timing: 0.2 })).not.toEqual(a);
  });

  it('keeps velocities in 1..127 and moves starts by at most half the timing, never the downbeat', () => {
    const notes = [note(60, 0, 1, 127), ...randomNotes(4, 200)];
    const out = humanise(notes, 1, { seed: 2, timing: 1 });
    out.forEach((n, i) => {
      expect(n.velocity).toBeGreaterThanOrEqual(1);
      expect(n.velocity).toBeLessThanOrEqual(127);
      expect(Math.abs(n.start - notes[i].start)).toBeLessThanOrEqual(0.125);
      expect(n.start).toBeGreaterThanOrEqual(0);
    });
    expect(out[0].start).toBe(0);
    expect(humanise(notes, 1, { seed: 2 }).map((n) => n.start)).toEqual(notes.map((n) => n.start));
  });

  it('leans downbeats louder than off-sixteenths', () => {
    const bars = Array.from({ length: 64 }, (_, b) => [note(60, b * 4), note(60, b * 4 + 0.25)]).flat();
    const out = humanise(bars, 1, { seed: 1 });
    const mean = (offset) => {
      const picked = out.filter((n) => n.start % 4 === offset);
      return picked.reduce((s, n) => s + n.velocity, 0) / picked.length;
    };
    expect(mean(0) - mean(0.25)).toBeGreaterThan(12);
  });
});

describe('snapToScale', () => {
  const C_MAJOR = [0, 2, 4, 5, 7, 9, 11];

  it('lands every note in the scale, within a tritone, keeping notes already in it', () => {
    const notes = randomNotes(7, 300);
    const out = snapToScale(notes, 2, [0, 3, 5, 7, 10]);
    const inScale = new Set([2, 5, 7, 9, 0]);
    out.forEach((n, i) => {
      expect(inScale.has(n.pitch % 12)).toBe(true);
      expect(Math.abs(n.pitch - notes[i].pitch)).toBeLessThanOrEqual(6);
      if (inScale.has(notes[i].pitch % 12)) expect(n).toBe(notes[i]);
    });
  });

  it('tries below before above', () => {
    expect(snapToScale([note(61, 0), note(66, 0)], 0, C_MAJOR).map((n) => n.pitch)).toEqual([60, 65]);
  });

  it('never leaves the MIDI range, and leaves notes with no tone near', () => {
    expect(snapToScale([note(127, 0)], 8, [0])[0].pitch).toBe(127);
    expect(snapToScale([note(0, 0)], 11, [0])[0].pitch).toBe(0);
    expect(snapToScale([note(126, 0)], 0, [0, 4, 8])[0].pitch).toBe(124);
    expect(snapToScale([note(61, 0)], 0, [])[0].pitch).toBe(61);
  });
});
