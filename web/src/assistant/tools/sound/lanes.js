// A movement lane as automation points: a wave orbiting a control's current
// value (0..1 of its range), at a rate that may speed up and a depth that
// may grow. Steps and segments are capped whatever the range, so a long
// range at a fast rate stays bounded.
import { clamp } from '../../../music/noteHelpers.js';
import { pointList } from './points.js';
import { seededRandom } from './random.js';

export const WAVES = Object.freeze(['sine', 'triangle', 'saw_up', 'saw_down', 'square', 'random', 'smooth_random', 'steps', 'envelope', 'follow', 'ramp']);

const GAP = 0.002; // beats between a held value and the next step
const MIN_RATE = 0.0625;
const MAX_STEPS = 2000;
const MAX_SEGMENTS = 4000;
const HALVINGS = 30;
const DEFAULT_STEPS = [1, 0];

const frac = (x) => x - Math.floor(x);
const mod = (n, m) => ((n % m) + m) % m;

const SHAPES = {
  sine: (p) => Math.sin(2 * Math.PI * p),
  triangle: (p) => (p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4)),
  saw_up: (p) => 2 * p - 1,
  saw_down: (p) => 1 - 2 * p,
  square: (p) => (p < 0.5 ? 1 : -1),
};

// The lane's timing and level over [start, end].
function laneClock(lane, centre, start, end) {
  const span = Math.max(0.25, end - start);
  const rate = Math.max(MIN_RATE, typeof lane.rate === 'number' ? lane.rate : 1);
  const rateTo = Math.max(MIN_RATE, typeof lane.rate_to === 'number' ? lane.rate_to : rate);
  const depth = typeof lane.depth === 'number' ? lane.depth : 0.5;
  const depthTo = typeof lane.depth_to === 'number' ? lane.depth_to : depth;
  const phase0 = typeof lane.phase === 'number' ? lane.phase : 0;
  const along = (t) => (t - start) / span;
  // The rate moves linearly in tempo from rate to rate_to.
  const phase = (t) => {
    const x = along(t);
    return phase0 + span * (x / rate + (1 / rateTo - 1 / rate) * x * x / 2);
  };
  const depthAt = (t) => depth + (depthTo - depth) * clamp(along(t), 0, 1);
  const value = lane.unipolar === true
    ? (t, w) => clamp(centre + (w + 1) / 2 * depthAt(t) * (1 - centre), 0, 1)
    : (t, w) => clamp(centre + w * depthAt(t) * 0.5, 0, 1);
  return { rate, rateTo, depth, phase, phase0, value, cycles: phase(end) - phase(start) };
}

function ramp(lane, centre, start, end, clock, out) {
  out.add(start, centre);
  out.add(end, clamp(typeof lane.to === 'number' ? lane.to : centre + clock.depth * (1 - centre), 0, 1));
}

// One blip (envelope) or one held level (follow) on every note.
function perNote(lane, centre, start, end, notes, clock, out) {
  const byStart = new Map();
  for (const note of notes) byStart.set(Math.round(note.start * 1000) / 1000, note);
  const ordered = [...byStart.values()].sort((a, b) => a.start - b.start);
  const follow = lane.wave === 'follow';
  const decay = typeof lane.decay === 'number' ? lane.decay : 0.5;
  out.add(start, centre);
  for (let i = 0; i < ordered.length; i += 1) {
    const at = start + ordered[i].start;
    if (at > end) break;
    const next = i + 1 < ordered.length ? start + ordered[i + 1].start : end;
    const f = clamp((typeof ordered[i].velocity === 'number' ? ordered[i].velocity : 100) / 127, 0, 1);
    const peak = follow ? clock.value(at, 2 * f - 1) : clock.value(at, 0.2 + 0.8 * f);
    out.add(at - GAP, out.last().value);
    out.add(at, peak);
    if (follow) {
      out.add(Math.max(at, next - GAP), peak);
    } else {
      const d = Math.min(decay, Math.max(0.004, next - at - GAP));
      out.add(at + d / 3, centre + 0.4 * (peak - centre));
      out.add(at + d, centre);
    }
  }
  out.add(end, follow ? out.last().value : centre);
}

// Held values that step at each segment boundary of the phase.
function stepped(lane, start, end, clock, draw, out) {
  const perCycle = lane.wave === 'square' ? 2 : 1;
  const steps = Array.isArray(lane.steps) && lane.steps.length > 0 ? lane.steps : DEFAULT_STEPS;
  const longest = Math.max(clock.rate, clock.rateTo);
  const level = (s) => {
    if (lane.wave === 'square') return mod(s, 2) === 0 ? 1 : -1;
    if (lane.wave === 'steps') return 2 * clamp(Number(steps[mod(s, steps.length)]) || 0, 0, 1) - 1;
    return 2 * draw() - 1;
  };
  let t = start;
  let held = null;
  for (let count = 0; count < MAX_SEGMENTS; count += 1) {
    if (t > end || (held !== null && t >= end - 1e-6)) break;
    const s = Math.floor(clock.phase(t) * perCycle + 1e-9);
    const v = clock.value(t, level(s));
    if (held !== null) out.add(t - GAP, held);
    out.add(t, v);
    held = v;
    const target = (s + 1) / perCycle;
    let lo = t;
    let hi = Math.min(t + longest, end);
    while (clock.phase(hi) < target && hi < end) {
      lo = hi;
      hi = Math.min(hi + longest, end);
    }
    if (clock.phase(hi) < target) break; // the next boundary lies past the end
    for (let k = 0; k < HALVINGS; k += 1) {
      const mid = (lo + hi) / 2;
      if (clock.phase(mid) < target) lo = mid;
      else hi = mid;
    }
    t = hi;
  }
  if (held !== null) out.add(end, held);
}

function drifting(start, end, clock, draw, out) {
  const n = Math.max(2, Math.ceil(clock.cycles) + 1);
  const knots = Array.from({ length: n + 1 }, () => 2 * draw() - 1);
  const count = Math.min(MAX_STEPS, Math.max(8, Math.ceil(clock.cycles * 8)));
  for (let i = 0; i <= count; i += 1) {
    const t = start + (end - start) * (i / count);
    const f = Math.max(0, clock.phase(t) - clock.phase0);
    const at = Math.min(Math.floor(f), n);
    const h = f - Math.floor(f);
    const eased = h * h * (3 - 2 * h);
    const a = knots[at];
    const b = knots[Math.min(at + 1, n)];
    out.add(t, clock.value(t, a + (b - a) * eased));
  }
}

function periodic(lane, centre, start, end, clock, out) {
  const shape = SHAPES[lane.wave];
  const count = Math.min(MAX_STEPS, Math.max(8, Math.ceil(clock.cycles * (lane.wave === 'sine' ? 12 : 8))));
  const saw = lane.wave === 'saw_up' || lane.wave === 'saw_down';
  let before = null;
  for (let i = 0; i <= count; i += 1) {
    const t = start + (end - start) * (i / count);
    const p = clock.phase(t);
    if (saw && before !== null) {
      // Each wrap between two steps: the top of the ramp, then its foot.
      for (let whole = Math.floor(before.p) + 1; whole <= p; whole += 1) {
        const c = before.t + (t - before.t) * (whole - before.p) / (p - before.p);
        out.add(c - GAP, clock.value(c - GAP, shape(0.9999)));
        out.add(c, clock.value(c, shape(0)));
      }
    }
    out.add(t, shape ? clock.value(t, shape(frac(p))) : centre);
    before = { t, p };
  }
}

// lane: {target, wave, rate, rate_to, depth, depth_to, phase, steps, decay,
// unipolar, to}; notes timed from start (envelope and follow).
export function laneOf(lane, centre, start, end, notes = [], seed = 7) {
  const clock = laneClock(lane, centre, start, end);
  const draw = seededRandom(seed + 7919 * String(lane.target ?? '').length);
  const out = pointList(start, end);
  const wave = lane.wave;
  if (wave === 'ramp') ramp(lane, centre, start, end, clock, out);
  else if (wave === 'envelope' || wave === 'follow') perNote(lane, centre, start, end, notes, clock, out);
  else if (wave === 'square' || wave === 'steps' || wave === 'random') stepped(lane, start, end, clock, draw, out);
  else if (wave === 'smooth_random') drifting(start, end, clock, draw, out);
  else periodic(lane, centre, start, end, clock, out);
  return out.done();
}

// A recorded pass moves a control about every 60 ms: a lane that cycles
// within half a second cannot be drawn that way.
export function tooFastToRecord(lane, tempo) {
  if (lane.wave === 'ramp' || lane.wave === 'smooth_random') return false;
  const rate = Math.max(MIN_RATE, typeof lane.rate === 'number' ? lane.rate : 1);
  const rateTo = Math.max(MIN_RATE, typeof lane.rate_to === 'number' ? lane.rate_to : rate);
  return (Math.min(rate, rateTo) * 60) / Math.max(20, tempo) < 0.5;
}
