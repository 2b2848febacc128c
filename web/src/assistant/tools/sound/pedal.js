// Sustain pedal for piano and keys parts: where the pedal changes (with the
// harmony or on a grid), its envelope, or the same held in the note lengths.
import { pitchClass } from '../../../music/notes.js';
import { round } from './points.js';

export const PEDAL_MODES = Object.freeze(['chords', 'bars', 'half_bars', 'beats']);

const CHORD_WINDOW = 0.125;
const BASS_LEAD = 0.3;
const MIN_APART = 0.5;

const classesOf = (notes) => new Set(notes.map((n) => pitchClass(n.pitch)));
const sameSet = (a, b) => a.size === b.size && [...a].every((x) => b.has(x));

function chordCandidates(notes, length) {
  const candidates = [];
  let last = null;
  const starts = [...new Set(notes.map((n) => round(n.start, 4)))].sort((a, b) => a - b);
  for (const start of starts) {
    const classes = classesOf(notes.filter((n) => Math.abs(n.start - start) <= CHORD_WINDOW));
    if (classes.size >= 2 && (!last || !sameSet(classes, last))) {
      candidates.push(start);
      last = classes;
    }
  }
  let harmony = new Set();
  let bass = null;
  for (let b = 0; b < length; b += 1) {
    const here = notes.filter((n) => n.start >= b && n.start < b + 1);
    if (here.length === 0) continue;
    const lowest = here.reduce((low, n) => (n.pitch < low.pitch ? n : low));
    const classes = classesOf(here);
    const fresh = [...classes].filter((c) => !harmony.has(c));
    const lowClass = pitchClass(lowest.pitch);
    const newBass = bass !== null && lowClass !== pitchClass(bass.pitch) && !harmony.has(lowClass);
    if (harmony.size > 0 && (fresh.length >= 2 || newBass)) {
      const earliest = Math.min(...here.filter((n) => fresh.includes(pitchClass(n.pitch))).map((n) => n.start));
      candidates.push(lowest.start <= earliest && earliest - lowest.start <= BASS_LEAD ? lowest.start : earliest);
      harmony = classes;
      bass = lowest;
    } else {
      for (const c of classes) harmony.add(c);
      if (bass === null) bass = lowest;
    }
  }
  return candidates;
}

// The pedal changes in beats: 0 first, none closer than half a beat to the last.
export function pedalChanges(notes, mode, length, beatsPerBar = 4) {
  let candidates;
  if (mode === 'chords') {
    candidates = chordCandidates(notes, length);
  } else {
    const step = { bars: beatsPerBar, half_bars: beatsPerBar / 2, beats: 1 }[mode] ?? beatsPerBar;
    candidates = [];
    for (let t = 0; t < length - 1e-9; t += step) candidates.push(t);
  }
  const changes = [0];
  for (const t of [...new Set(candidates.map((c) => round(c, 4)))].sort((a, b) => a - b)) {
    if (t - changes.at(-1) >= MIN_APART - 1e-9) changes.push(t);
  }
  return changes;
}

// 1 is pedal down: up for a moment at each change, caught again catchAfter later.
export function pedalEnvelope(changes, length, catchAfter = 0.08) {
  const points = [{ time: 0, value: 0 }];
  for (const t of changes) {
    if (t > 0) points.push({ time: t - 0.01, value: 1 }, { time: t, value: 0 });
    points.push({ time: t + catchAfter, value: 1 });
  }
  points.push({ time: Math.max(0, length - 0.05), value: 1 }, { time: length, value: 0 });
  return points.filter((p) => p.time >= 0 && p.time <= length).sort((a, b) => a.time - b.time);
}

// The pedal held in the notes: each lasts until just before the next change after it starts.
export function pedalInNotes(notes, changes, length) {
  return notes.map((note) => {
    const next = changes.find((c) => c > note.start + 1e-9) ?? length;
    return { ...note, duration: Math.max(note.duration, round(next - 0.02 - note.start, 6)) };
  });
}

const PEDAL = /sustain\W*pedal|damper|\bpedal\b|\bcc\s*64\b|sostenuto/i;
// Not the damper: a soft or sostenuto pedal, and a pedal's noise or level.
const NOT_PEDAL = /soft|una corda|sosten|volume|noise|level|gain|mech|reson/i;

// The index of the instrument's damper pedal, −1 when it has none. A synth
// with an envelope's attack and release calls its sustain level "Sustain".
export function pedalParameter(names) {
  const found = names.findIndex((name) => PEDAL.test(name) && !NOT_PEDAL.test(name));
  if (found >= 0) return found;
  const has = (word) => names.some((name) => String(name).toLowerCase().includes(word));
  if (has('attack') && (has('release') || has('decay'))) return -1;
  return names.findIndex((name) => String(name).trim().toLowerCase() === 'sustain');
}
