// Ornaments on a melody's longer notes: trills, mordents, turns,
// appoggiaturas and running divisions, in the working scale.
import { clamp, cleanNotes, xorshift32 } from '../noteHelpers.js';
import { scaleStep } from './chordSource.js';
import { EPS, makeNote, notesEnd, orDefault } from './options.js';
import { labelled } from '../labelled.js';

export const ornaments = Object.freeze([
  labelled('trill', 'Trill', 'Upper neighbour and the note in turn, ending on the note.'),
  labelled('mordent', 'Mordent', 'A quick step down and back at the start of the note.'),
  labelled('turn', 'Turn', 'Above, the note, below, the note: a curl into it.'),
  labelled('appoggiatura', 'Appoggiatura', 'The step above leans onto the note: a sigh.'),
  labelled('divisions', 'Divisions', 'Scale runs fill the gap to the next note: baroque variation.'),
]);

// The top unmuted note at each start time, each linked to the one after it.
function melodyOf(notes) {
  const top = new Map();
  for (const n of notes) {
    if (n.mute) continue;
    const at = Math.round(n.start * 1000) / 1000;
    const held = top.get(at);
    if (!held || n.pitch > held.pitch) top.set(at, n);
  }
  const line = [...top.entries()].sort((a, b) => a[0] - b[0]).map(([, n]) => n);
  const next = new Map();
  line.forEach((n, i) => next.set(n, line[i + 1] ?? null));
  return next;
}

function divisionPitches(note, target, k, step) {
  const pitches = [note.pitch];
  let cur = note.pitch;
  let reached = cur === target;
  for (let i = 1; i < k; i += 1) {
    if (!reached) {
      cur = step(cur, target > cur ? 1 : -1);
      if ((target > note.pitch && cur >= target) || (target < note.pitch && cur <= target)) {
        cur = target;
        reached = true;
      }
      pitches.push(cur);
    } else {
      pitches.push(i % 2 === 1 ? step(target, 1) : target);
    }
  }
  return pitches;
}

export function ornamentMelody(notes, options = {}) {
  const kind = options.kind ?? 'trill';
  const e = clamp(orDefault(options.rate, 0.125), 0.03125, 1);
  const amount = clamp(orDefault(options.amount, 0.6), 0, 1);
  const minLength = orDefault(options.minLength, kind === 'divisions' ? 3 * e : 4 * e);
  const root = orDefault(options.root, 0);
  const scale = options.scale ?? [];
  const length = orDefault(options.length, notesEnd(notes));
  const draw = xorshift32(orDefault(options.seed, 3));
  const step = (p, k) => scaleStep(p, k, scale, root);
  const melody = melodyOf(notes);
  const out = [];
  let count = 0;
  for (const note of notes) {
    if (!melody.has(note) || note.duration < minLength - EPS || draw() > amount) {
      out.push(note);
      continue;
    }
    count += 1;
    const v = note.velocity;
    const end = note.start + note.duration;
    const figure = (pitches) => pitches.forEach((p, i) => out.push(makeNote(p, note.start + i * e, e * 0.92, i === 0 ? v : Math.round(v * 0.86))));
    const rest = (from, velocity = v) => {
      if (end - from > EPS) out.push({ ...note, start: from, duration: end - from, velocity });
    };
    const up = step(note.pitch, 1);
    const down = step(note.pitch, -1);
    if (kind === 'mordent') {
      figure([note.pitch, down]);
      rest(note.start + 2 * e);
    } else if (kind === 'turn') {
      figure([up, note.pitch, down]);
      rest(note.start + 3 * e);
    } else if (kind === 'appoggiatura') {
      const a = Math.round(note.duration / 2 / e) * e || e;
      out.push(makeNote(up, note.start, a, Math.min(127, v + 6)));
      rest(note.start + a, Math.round(v * 0.8));
    } else if (kind === 'divisions') {
      const k = Math.floor(note.duration / e);
      const target = melody.get(note)?.pitch ?? note.pitch;
      const pitches = divisionPitches(note, target, k, step);
      figure(pitches);
      if (k * e < note.duration - EPS) out[out.length - 1].duration = end - out[out.length - 1].start;
    } else {
      const h = Math.min(1, note.duration / 2);
      const n = Math.max(2, Math.floor((note.duration - h) / e / 2) * 2);
      figure(Array.from({ length: n }, (_, i) => (i % 2 === 0 ? up : note.pitch)));
      rest(note.start + n * e);
    }
  }
  return { notes: cleanNotes(out, length), count };
}
