// Lead lines over chord segments: thirteen patterns, each with its own rhythm.
import { clamp, cleanNotes, humanise, xorshift32 } from '../noteHelpers.js';
import { pitchClass } from '../notes.js';
import { nearestTone, scaleStep } from './chordSource.js';
import { EPS, makeNote, orDefault } from './options.js';

const sixteenths = (mask) => mask.flatMap((on, i) => (on ? [[i * 0.25, 0.25]] : []));

// Onset and length in beats for a 4-beat bar.
export const leadRhythms = Object.freeze({
  phrase: [[0, 1], [1, 0.5], [1.5, 0.5], [2, 1], [3, 0.5], [3.5, 0.5]],
  eighths: Array.from({ length: 8 }, (_, i) => [i * 0.5, 0.5]),
  syncopated: [[0, 0.75], [0.75, 0.75], [1.5, 0.5], [2, 0.75], [2.75, 0.75], [3.5, 0.5]],
  sixteenths: Array.from({ length: 16 }, (_, i) => [i * 0.25, 0.25]),
  long: [[0, 3], [3.5, 0.5]],
  offbeats: [[0.5, 0.5], [1.5, 0.5], [2.5, 0.5], [3.5, 0.5]],
  gate: sixteenths([1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1]),
});

const pattern = (id, label, rhythm, hint) => Object.freeze({ id, label, rhythm, hint });

export const leadPatterns = Object.freeze([
  pattern('descend', 'Descending', 'phrase', 'Each chord starts high on a chord tone and the line steps down the scale from it.'),
  pattern('ascend', 'Ascending', 'phrase', 'Each chord starts low on a chord tone and the line climbs the scale: lift into the next.'),
  pattern('walk', 'Walking down & up', 'eighths', 'Down the scale for the first half of each chord, back up for the second.'),
  pattern('halfstep', 'Half-step trick', 'phrase', "The last note before each change sits a semitone under the next chord's tone and resolves up into it."),
  pattern('bass', 'Bass lead', 'syncopated', "The lead down in the bass's register: root, octave and fifth bouncing on the off-beats."),
  pattern('sparse', 'Less is more', 'long', 'Two notes a bar, each the chord tone nearest the last: space for the vocal and the drums.'),
  pattern('gated', 'Gated lead', 'gate', 'One chord tone held through each chord, chopped by a sixteenth gate, as a vocal through a trance gate.'),
  pattern('tenth', 'The tenth', 'phrase', "The lead a tenth over the bass (the third, an octave up), so the line follows the bass's shape."),
  pattern('complement', 'Complement the chords', 'offbeats', 'Answers on the off-beats with the notes the chords leave out (ninths, sixths), never doubling them.'),
  pattern('third', 'The third', 'phrase', 'Every chord\'s third as home, with the steps either side: the note that says major or minor.'),
  pattern('plucks', 'Emotional plucks', 'syncopated', 'Short, high chord tones on a 3-3-2 rhythm, rocking down and up the chord.'),
  pattern('motif', 'Epic motif', 'phrase', "One short figure, moved onto each chord's root in the scale: a sequence an audience can sing."),
  pattern('onenote', 'One-note lead', 'syncopated', 'A single note the chords share, kept through every change: the chords move under it.'),
]);

const BASS_BOUNCE = [0, 12, 0, 7, 12, 0, 7, 12];
const PLUCK_ORDER = [0, 1, 2, 1];

const segmentsEnd = (segments) => segments[segments.length - 1].start + segments[segments.length - 1].duration;

// The events of the rhythm, bar after bar, each in the segment that holds it.
function leadEvents(segments, rhythm, n, length) {
  const events = [];
  let s = 0;
  for (let b = 0; b * n < length - 0.000000001; b += 1) {
    for (const [o, d] of rhythm) {
      const t = b * n + o * (n / 4);
      if (!(t < length - 0.000000001)) continue;
      while (s < segments.length && !(t < segments[s].start + segments[s].duration - EPS)) s += 1;
      const seg = segments[s];
      if (seg && seg.start - EPS <= t) events.push({ t, d: d * (n / 4), segment: seg });
    }
  }
  return events;
}

// The chord tone the segments share longest, leaning to the key's fifth and root.
function commonTone(segments, root) {
  const totals = new Map();
  for (const seg of segments) for (const tone of seg.tones) totals.set(tone, (totals.get(tone) ?? 0) + seg.duration);
  const add = (pc, x) => totals.set(pc, (totals.get(pc) ?? 0) + x);
  add(pitchClass(root + 7), 0.5);
  add(pitchClass(root), 0.25);
  let best = null;
  for (const [tone, total] of totals) if (best === null || total > totals.get(best)) best = tone;
  return best;
}

export function generateLead(segments, options = {}) {
  if (!segments || segments.length === 0) return [];
  const pat = leadPatterns.find((p) => p.id === options.pattern) ?? leadPatterns[0];
  const n = orDefault(options.beatsPerBar, 4);
  const c = orDefault(options.centre, 72);
  const gate = clamp(orDefault(options.gate, 0.85), 0.1, 1);
  const seed = orDefault(options.seed, 1);
  const draw = xorshift32(seed);
  const length = orDefault(options.length, segmentsEnd(segments));
  const root = orDefault(options.root, 0);
  const scale = options.scale ?? [];
  const step = (p, k) => scaleStep(p, k, scale, root);
  const rhythmId = !options.rhythm || options.rhythm === 'pattern' || !leadRhythms[options.rhythm] ? pat.rhythm : options.rhythm;
  const rhythm = leadRhythms[rhythmId];
  const offsets = rhythm.map((_, i) => (i === 0 || i === rhythm.length - 1 ? 0 : Math.round(draw() * 5) - 2));
  const common = commonTone(segments, root);
  const scaleClasses = scale.map((s) => pitchClass(root + s));
  const events = leadEvents(segments, rhythm, n, length);
  const reference = pat.id === 'bass' ? c - 18 : c;
  const notes = [];
  const counts = new Map();
  for (const ev of events) counts.set(ev.segment, (counts.get(ev.segment) ?? 0) + 1);
  let p = null;
  let k = 0;
  events.forEach((ev, index) => {
    const seg = ev.segment;
    if (index > 0 && events[index - 1].segment !== seg) k = 0;
    const K = counts.get(seg);
    const after = events[index + 1];
    const next = after && after.segment !== seg ? after.segment : null;
    const { tones } = seg;
    const third = tones[1] ?? tones[0];
    let pitch;
    switch (pat.id) {
      case 'ascend': pitch = k === 0 ? nearestTone(tones, c - 5) : step(p, 1); break;
      case 'walk': pitch = k === 0 ? nearestTone(tones, c + 3) : step(p, k <= K / 2 ? -1 : 1); break;
      case 'halfstep': {
        const others = p === null ? [] : tones.filter((t) => t !== pitchClass(p));
        const q = k === 0 || others.length === 0 ? nearestTone(tones, p ?? c) : nearestTone(others, p);
        pitch = k === K - 1 && K > 1 && next ? nearestTone(next.tones, q) - 1 : q;
        break;
      }
      case 'bass': pitch = nearestTone([seg.root], c - 24) + BASS_BOUNCE[k % 8]; break;
      case 'sparse': pitch = k === 0 ? nearestTone(tones, p ?? c) : (draw() < 0.5 ? step(p, 1) : nearestTone(tones, p)); break;
      case 'gated': pitch = k === 0 ? nearestTone(tones, p ?? c + 2) : p; break;
      case 'tenth': {
        const lowest = Math.min(...seg.pitches);
        pitch = lowest + pitchClass(third - lowest) + 12;
        while (pitch > c + 6) pitch -= 12;
        while (pitch < c - 6) pitch += 12;
        if (k % 4 === 2) pitch = step(pitch, 1);
        break;
      }
      case 'complement': {
        const left = scaleClasses.filter((pc) => !tones.includes(pc));
        const j = nearestTone(left.length ? left : tones, c + 4);
        const up = step(j, 1);
        const down = step(j, -1);
        if (k % 2 === 0) pitch = j;
        else if (!tones.includes(pitchClass(up))) pitch = up;
        else if (!tones.includes(pitchClass(down))) pitch = down;
        else pitch = j;
        break;
      }
      case 'third': {
        const m = nearestTone([third], p ?? c);
        pitch = [m, step(m, 1), m, step(m, -1)][k % 4];
        break;
      }
      case 'plucks': {
        const m = nearestTone(tones, c + 7);
        const choice = PLUCK_ORDER[k % 4];
        if (choice === 0) pitch = m;
        else if (choice === 1) pitch = nearestTone(tones.filter((t) => t !== pitchClass(m)), m - 3);
        else pitch = nearestTone(tones, m - 7);
        break;
      }
      case 'motif': pitch = step(nearestTone([seg.root], c), offsets[k % offsets.length]); break;
      case 'onenote': pitch = nearestTone([common], c + 3); break;
      default: pitch = k === 0 ? nearestTone(tones, c + 5) : step(p, -1);
    }
    while (pitch > reference + 14) pitch -= 12;
    while (pitch < reference - 14) pitch += 12;
    const last = index === events.length - 1;
    const duration = last ? Math.max(ev.d * gate, Math.min(2, length - ev.t)) : ev.d * gate;
    const velocity = k === 0 ? 104 : 92;
    notes.push(makeNote(pitch, ev.t, duration, velocity));
    if (options.double === 'third') notes.push(makeNote(step(pitch, -2), ev.t, duration, velocity - 12));
    else if (options.double === 'octave') notes.push(makeNote(pitch - 12, ev.t, duration, velocity - 10));
    p = pitch;
    k += 1;
  });
  return cleanNotes(humanise(notes, orDefault(options.feel, 0.3), { seed: seed + 37, beatsPerBar: n }), length);
}
