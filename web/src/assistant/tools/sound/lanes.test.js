import { describe, expect, it } from 'vitest';
import { laneOf } from './lanes.js';
import { seededRandom } from './random.js';
import { rateBeats, rateName } from './rates.js';
import { RECIPE_NAMES, recipeLanes } from './recipes.js';

const draws = (seed, modulus, n) => {
  const draw = seededRandom(seed, modulus);
  return Array.from({ length: n }, () => draw());
};

describe('rates and draws', () => {
  it.each([
    ['1/8d', 4, 0.75],
    ['2 bars', 3, 6], // the bar pattern wins over the table
    ['1 bar', 3, 3],
    [' 1/16T ', 4, 0.25 / 1.5],
    ['1.5 bars', 4, 6],
    [3, 4, 3],
    ['quarter', 4, 1],
    [-2, 4, 1],
  ])('rateBeats(%j) in a bar of %d', (value, bar, want) => {
    expect(rateBeats(value, bar, 1)).toBeCloseTo(want, 9);
  });

  it('names rates as note values', () => {
    expect([2, 1, 0.5, 1 / 3, 0.25, 1 / 6, 0.125, 4, 1.5].map(rateName)).toEqual(['1/2', '1/4', '1/8', '1/8t', '1/16', '1/16t', '1/32', '1 bar', '1.5 beats']);
  });

  it('draws the same numbers for a seed; 0 counts as 1', () => {
    expect(draws(1, 100000, 3)).toEqual([0.70369, 0.34689, 0.35461]);
    expect(draws(0, 100000, 3)).toEqual([0.70369, 0.34689, 0.35461]);
    expect(draws(11, 10000, 3)).toEqual([0.4059, 0.0491, 0.9086]);
  });
});

const inside = (points, start, end) => points.every((p) => p.time >= start && p.time <= end && p.value >= 0 && p.value <= 1);
const ascending = (points) => points.every((p, i) => i === 0 || p.time > points[i - 1].time);
const NOTES = [{ start: 0, velocity: 127 }, { start: 1, velocity: 40 }, { start: 2.5 }];

describe('laneOf', () => {
  it.each(['sine', 'triangle', 'saw_up', 'saw_down', 'square', 'random', 'smooth_random', 'steps', 'envelope', 'follow', 'ramp'])('%s stays in 0..1 and inside the range, in time order', (wave) => {
    for (const unipolar of [false, true]) {
      const points = laneOf({ target: 'cutoff', wave, rate: 0.5, depth: 1, unipolar, steps: [0, 1, 0.5] }, 0.8, 4, 8, NOTES, 3);
      expect(points.length).toBeGreaterThan(1);
      expect(inside(points, 4, 8)).toBe(true);
      expect(ascending(points)).toBe(true);
    }
  });

  it('holds its caps on a fast rate over 64 bars', () => {
    const long = (wave) => laneOf({ target: 'cutoff', wave, rate: 0.0625, depth: 0.5 }, 0.5, 0, 256).length;
    expect(long('sine')).toBe(2001);
    expect(long('smooth_random')).toBe(2001);
    expect(long('square')).toBeLessThanOrEqual(2 * 4000 + 1);
    expect(long('random')).toBeLessThanOrEqual(2 * 4000 + 1);
    expect(long('saw_up')).toBeLessThanOrEqual(2001 + 2 * 4096);
  });

  it('puts two points at each wrap of a saw', () => {
    const points = laneOf({ target: 'cutoff', wave: 'saw_up', rate: 1, depth: 1 }, 0.5, 0, 4);
    for (const c of [1, 2, 3]) {
      const top = points.find((p) => Math.abs(p.time - (c - 0.002)) < 1e-9);
      const foot = points.find((p) => Math.abs(p.time - c) < 1e-9);
      expect(top.value).toBeCloseTo(0.9999, 3);
      expect(foot.value).toBe(0);
    }
  });

  it('speeds up from rate to rate_to', () => {
    // Over 8 beats from 1 to 0.25 beats a cycle: 8 × (1 + (4 − 1)/2) = 20 cycles, each wrap a step.
    const points = laneOf({ target: 'cutoff', wave: 'square', rate: 1, rate_to: 0.25, depth: 1 }, 0.5, 0, 8);
    const steps = points.filter((p, i) => i > 0 && p.value !== points[i - 1].value).length;
    expect(steps).toBe(2 * 20 - 1);
  });

  it('blips on every note, louder notes higher, and settles back', () => {
    const points = laneOf({ target: 'cutoff', wave: 'envelope', depth: 1, unipolar: true, decay: 0.5 }, 0.2, 0, 4, NOTES);
    const at = (t) => points.find((p) => Math.abs(p.time - t) < 1e-9)?.value;
    expect(at(0)).toBeCloseTo(1, 4); // velocity 127: 0.2 + 0.8 → the top
    expect(at(1)).toBeLessThan(at(0));
    expect(at(0.5)).toBe(0.2);
    expect(points.at(-1)).toEqual({ time: 4, value: 0.2 });
  });

  it('ramps from the centre to its end', () => {
    expect(laneOf({ target: 'cutoff', wave: 'ramp', depth: 0.5 }, 0.2, 0, 8)).toEqual([{ time: 0, value: 0.2 }, { time: 8, value: 0.6 }]);
    expect(laneOf({ target: 'cutoff', wave: 'ramp', to: 0.9 }, 0.2, 0, 8).at(-1)).toEqual({ time: 8, value: 0.9 });
  });

  it('gives the same points for the same recipe and seed', () => {
    for (const name of RECIPE_NAMES) {
      const once = recipeLanes(name, 1, 0.6, 7).map((lane, k) => laneOf(lane, 0.5, 0, 16, NOTES, 7 + k));
      const again = recipeLanes(name, 1, 0.6, 7).map((lane, k) => laneOf(lane, 0.5, 0, 16, NOTES, 7 + k));
      expect(again).toEqual(once);
    }
    const other = recipeLanes('stutter', 1, 0.6, 8)[0].steps;
    expect(other).not.toEqual(recipeLanes('stutter', 1, 0.6, 7)[0].steps);
  });
});
