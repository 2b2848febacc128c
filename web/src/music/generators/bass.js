// Bass lines under chord segments: ten patterns from a held sub to a walk.
import { clamp, cleanNotes, humanise } from '../noteHelpers.js';
import { pitchClass } from '../notes.js';
import { scaleStep } from './chordSource.js';
import { EPS, makeNote, orDefault } from './options.js';
import { labelled } from '../labelled.js';

export const bassPatterns = Object.freeze([
  labelled('root', 'Root', 'The root at each chord and again each bar: solid, out of the way.'),
  labelled('sub', 'Sub hold', 'The root held through each chord, legato: for a sine sub or an 808.'),
  labelled('pulse', 'Pulse 8ths', 'The root on every eighth: the engine of house and synth-pop.'),
  labelled('offbeat', 'Offbeat', "The root on the 'and' of each beat, between the kicks: the house bounce."),
  labelled('octaves', 'Octaves', 'Root and octave in turn on the eighths: disco and French touch.'),
  labelled('rootfifth', 'Root & fifth', 'Root and fifth on the quarters: the classic walk.'),
  labelled('syncopated', 'Syncopated', 'A 3-3-2 figure of root, fifth and octave: garage and funk.'),
  labelled('walking', 'Walking', 'A note a beat along the scale, landing a semitone under the next root.'),
  labelled('gallop', 'Gallop', 'An eighth and two sixteenths each beat: the trance and hard-dance gallop.'),
  labelled('rolling', 'Rolling', 'The three sixteenths after each kick, leaving the downbeat to it: psy and tech house.'),
]);

// The pitch of a root's class from a fifth-and-a-half below the centre to a fourth above.
export function bassRoot(rootClass, centre) {
  return centre - 6 + pitchClass(rootClass - (centre - 6));
}

function grid(seg, step, offset) {
  const times = [];
  const end = seg.start + seg.duration - EPS;
  for (let j = 0; seg.start + offset + j * step < end; j += 1) times.push(seg.start + offset + j * step);
  return times;
}

export function generateBass(segments, options = {}) {
  if (!segments || segments.length === 0) return [];
  const c = orDefault(options.centre, 41);
  const gate = clamp(orDefault(options.gate, 0.85), 0.1, 1);
  const n = orDefault(options.beatsPerBar, 4);
  const seed = orDefault(options.seed, 1);
  const last = segments[segments.length - 1];
  const length = orDefault(options.length, last.start + last.duration);
  const root = orDefault(options.root, 0);
  const scale = options.scale ?? [];
  const notes = [];
  let end = 0;
  // Every note stops at its chord's end: in 3/4 or 7/8 a figure that does not
  // divide the bar would otherwise hang over the next root.
  const add = (pitch, start, duration, velocity) => {
    const room = Math.min(length, end) - start;
    if (room > EPS) notes.push(makeNote(pitch, start, Math.min(Math.max(0.05, duration), room), velocity));
  };
  segments.forEach((seg, i) => {
    const r = bassRoot(seg.root, c);
    end = seg.start + seg.duration;
    const inside = (t) => t < end - EPS;
    const each = (step, offset, fn) => grid(seg, step, offset).forEach(fn);
    switch (options.pattern) {
      case 'sub': add(r, seg.start, seg.duration * 0.98, 104); break;
      case 'pulse': each(0.5, 0, (t, j) => add(r, t, 0.5 * gate, j % 2 ? 90 : 104)); break;
      case 'offbeat': each(1, 0.5, (t) => add(r, t, 0.5 * gate, 104)); break;
      case 'octaves': each(0.5, 0, (t, j) => add(j % 2 ? r + 12 : r, t, 0.5 * gate, j % 2 ? 92 : 104)); break;
      case 'rootfifth': each(1, 0, (t, j) => add(j % 2 ? r + 7 : r, t, gate, j % 2 ? 94 : 106)); break;
      case 'syncopated':
        each(2, 0, (t) => {
          for (const [at, pitch, d, v] of [[0, r, 0.75, 106], [0.75, r + 7, 0.75, 94], [1.5, r + 12, 0.5, 94]]) {
            if (inside(t + at)) add(pitch, t + at, d * gate, v);
          }
        });
        break;
      case 'gallop':
        each(1, 0, (t) => {
          for (const [at, d, v] of [[0, 0.5, 106], [0.5, 0.25, 90], [0.75, 0.25, 96]]) if (inside(t + at)) add(r, t + at, d * gate, v);
        });
        break;
      case 'rolling':
        each(1, 0, (t) => {
          for (const [at, v] of [[0.25, 98], [0.5, 90], [0.75, 94]]) if (inside(t + at)) add(r, t + at, 0.25 * gate, v);
        });
        break;
      case 'walking': {
        const next = segments[i + 1];
        const target = next ? bassRoot(next.root, c) : r;
        const beats = grid(seg, 1, 0);
        let pitch = r;
        beats.forEach((t, j) => {
          if (j === 0) pitch = r;
          else if (j === beats.length - 1 && next) pitch = target - 1 < r - 7 ? target + 1 : target - 1;
          else pitch = scaleStep(pitch, target >= pitch ? 1 : -1, scale, root);
          add(pitch, t, gate, j === 0 ? 106 : 94);
        });
        break;
      }
      default:
        each(n, 0, (t, j) => add(r, t, Math.min(n, end - t) * gate, j === 0 ? 108 : 96));
    }
  });
  return cleanNotes(humanise(notes, orDefault(options.feel, 0.2), { seed: seed + 61, beatsPerBar: n }), length);
}
