// Named movements: each a set of lanes, scaled by the speed factor s
// (time_scale) and the amount a; stutter and sequence draw from the seed.
import { seededRandom } from './random.js';

const GATE = [1, 0.15, 1, 1, 0.15, 1, 0.15, 1, 1, 0.15, 1, 0.15, 1, 1, 0.15, 0.6];

const lane = (target, wave, rate, depth, extras = {}) => ({ target, wave, rate, depth, ...extras });

function stutterSteps(seed) {
  const draw = seededRandom(seed);
  return Array.from({ length: 16 }, (_, k) => (k % 4 === 0 || draw() > 0.3 ? 1 : 0));
}

function sequenceSteps(seed) {
  const draw = seededRandom(seed + 3);
  return Array.from({ length: 16 }, () => Math.round(draw() * 4) / 4);
}

export const RECIPES = Object.freeze({
  breathe: {
    about: 'slow sine on cutoff and wavetable position against each other, a touch of level: a pad that breathes',
    lanes: (s, a) => [lane('cutoff', 'sine', 8 * s, 0.25 * a), lane('wavetable', 'sine', 8 * s, 0.3 * a, { phase: 0.25 }), lane('volume', 'sine', 8 * s, 0.06 * a, { phase: 0.5 })],
  },
  wobble: {
    about: 'filter LFO at 1/8 with the resonance up on each peak: a bass wobble',
    lanes: (s, a) => [lane('cutoff', 'sine', 0.5 * s, 0.7 * a), lane('resonance', 'sine', 0.5 * s, 0.25 * a, { unipolar: true })],
  },
  gate: {
    about: 'a trance gate: the level chopped in 1/16 steps',
    lanes: (s, a) => [lane('volume', 'steps', 0.25 * s, Math.min(1, 1.6 * a), { steps: GATE })],
  },
  shimmer: {
    about: 'wavetable position on a triangle, detune drifting, the reverb send swelling: movement in the top end',
    lanes: (s, a) => [lane('wavetable', 'triangle', 4 * s, 0.4 * a), lane('detune', 'smooth_random', 2 * s, 0.3 * a), lane('send_a', 'sine', 8 * s, 0.2 * a, { unipolar: true })],
  },
  drift: {
    about: 'slow random wander on detune, cutoff and pan: an analog synth that is never quite still',
    lanes: (s, a) => [lane('detune', 'smooth_random', 4 * s, 0.2 * a), lane('cutoff', 'smooth_random', 6 * s, 0.12 * a, { phase: 0.3 }), lane('pan', 'smooth_random', 8 * s, 0.25 * a, { phase: 0.6 })],
  },
  evolve: {
    about: 'the sound changes over the whole range: wavetable sweeping, the filter opening, the LFO quickening and deepening',
    lanes: (s, a) => [lane('wavetable', 'ramp', 1, 0.6 * a), lane('cutoff', 'ramp', 1, 0.5 * a), lane('lfo_amount', 'ramp', 1, 0.5 * a), lane('osc_mix', 'sine', 32, 0.3 * a)],
  },
  build: {
    about: 'into a drop: cutoff and resonance rising, a filter LFO that speeds up from 1/4 to 1/32 and deepens',
    lanes: (s, a) => [lane('cutoff', 'sine', 1, 0.1 * a, { rate_to: 0.125, depth_to: 0.5 * a }), lane('resonance', 'ramp', 1, 0.4 * a), lane('drive', 'ramp', 1, 0.3 * a)],
  },
  ping: {
    about: 'a filter blip on every note, bigger on harder notes: pluck and bounce from a pad or chord',
    lanes: (s, a) => [lane('cutoff', 'envelope', 1, 0.6 * a, { decay: 0.5 * s, unipolar: true }), lane('resonance', 'follow', 1, 0.2 * a, { unipolar: true })],
  },
  stutter: {
    about: 'random 1/16 gaps in the level and sample-and-hold on the filter: glitchy, seeded so it repeats',
    lanes: (s, a, seed) => [lane('volume', 'steps', 0.25 * s, Math.min(1, 1.8 * a), { steps: stutterSteps(seed) }), lane('cutoff', 'random', 0.25 * s, 0.5 * a)],
  },
  autopan: {
    about: 'pan on a dotted-quarter sine with the cutoff following: width that moves',
    lanes: (s, a) => [lane('pan', 'sine', 1.5 * s, 0.8 * a), lane('cutoff', 'sine', 1.5 * s, 0.15 * a, { phase: 0.25 })],
  },
  sequence: {
    about: 'a 16-step modulation sequence on cutoff and wavetable: a melody in the timbre',
    lanes: (s, a, seed) => {
      const steps = sequenceSteps(seed);
      return [lane('cutoff', 'steps', 0.25 * s, 0.6 * a, { steps }), lane('wavetable', 'steps', 0.5 * s, 0.4 * a, { steps: steps.slice(0, 8).reverse() })];
    },
  },
});

export const RECIPE_NAMES = Object.freeze(Object.keys(RECIPES));

// The recipe's lanes, or null for a name that is not one.
export const recipeLanes = (name, s, a, seed) => (Object.hasOwn(RECIPES, name) ? RECIPES[name].lanes(s, a, seed) : null);
