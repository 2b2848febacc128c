// What the melodic generators play over: the chords sounding in a source clip,
// or a default loop in the working key, and the small pitch moves they make.
import { parseRoman } from '../roman.js';
import { recogniseChord } from '../recognise.js';
import { isMinorLike, scaleById } from '../scales.js';
import { voiceLead } from '../voicing.js';
import { pitchClass } from '../notes.js';
import { EPS } from './options.js';

function scaleMask(scaleSteps, root) {
  let mask = 0;
  for (const s of scaleSteps) mask |= 1 << pitchClass(root + s);
  return mask;
}

// Moves a pitch by whole scale steps, starting from the scale tone at or below it.
export function scaleStep(pitch, steps, scaleSteps, root) {
  if (!scaleSteps || scaleSteps.length === 0) return pitch + steps;
  const mask = scaleMask(scaleSteps, root);
  const inScale = (p) => (mask >> pitchClass(p)) & 1;
  let p = pitch;
  while (!inScale(p)) p -= 1;
  const dir = steps < 0 ? -1 : 1;
  for (let i = 0; i < Math.abs(steps); i += 1) {
    p += dir;
    while (!inScale(p)) p += dir;
  }
  return p;
}

// The pitch nearest the target whose class is in the set, the higher on a tie.
export function nearestTone(pitchClasses, target) {
  const set = pitchClasses instanceof Set ? pitchClasses : new Set(pitchClasses);
  for (let d = 0; d <= 12; d += 1) {
    if (set.has(pitchClass(target + d))) return target + d;
    if (set.has(pitchClass(target - d))) return target - d;
  }
  return target;
}

const sounding = (n, t) => n.start <= t + EPS && t + EPS < n.start + n.duration;

export function chordAt(notes, t) {
  const pitches = [];
  for (const n of notes) if (sounding(n, t) && !pitches.includes(n.pitch)) pitches.push(n.pitch);
  return pitches;
}

// The same answers as chordAt for times that never go back, in one sweep: a note
// joins once its start is reached and leaves once its end has passed.
export function chordCursor(notes) {
  const order = notes.map((_, i) => i).sort((a, b) => notes[a].start - notes[b].start || a - b);
  let next = 0;
  const active = [];
  return (t) => {
    let joined = false;
    while (next < order.length && notes[order[next]].start <= t + EPS) {
      active.push(order[next++]);
      joined = true;
    }
    let kept = 0;
    for (const i of active) if (t + EPS < notes[i].start + notes[i].duration) active[kept++] = i;
    active.length = kept;
    if (joined) active.sort((a, b) => a - b);
    const pitches = [];
    for (const i of active) if (!pitches.includes(notes[i].pitch)) pitches.push(notes[i].pitch);
    return pitches;
  };
}

const round3 = (x) => Math.round(x * 1000) / 1000;

function classKey(pitches) {
  let mask = 0;
  for (const p of pitches) mask |= 1 << pitchClass(p);
  return mask;
}

function segmentOf(start, end, pitches) {
  const chord = recogniseChord(pitches);
  const tones = chord ? chord.tones : [...new Set(pitches.map(pitchClass))];
  return { start, duration: end - start, pitches, tones, root: chord ? chord.root : pitchClass(pitches[0]) };
}

// Chord changes of a clip: every start and end is a boundary, and neighbouring
// spans with the same pitch classes join into one segment.
export function chordSegments(notes) {
  const times = new Float64Array(notes.length * 2);
  notes.forEach((n, i) => {
    times[2 * i] = round3(n.start);
    times[2 * i + 1] = round3(n.start + n.duration);
  });
  times.sort();
  const bounds = times.filter((t, i) => i === 0 || t !== times[i - 1]);
  const at = chordCursor(notes);
  const segments = [];
  let lastKey = null;
  for (let i = 0; i + 1 < bounds.length; i += 1) {
    const [a, b] = [bounds[i], bounds[i + 1]];
    const pitches = at(a).sort((x, y) => x - y);
    if (pitches.length === 0) {
      lastKey = null;
      continue;
    }
    const key = classKey(pitches);
    const previous = segments[segments.length - 1];
    if (previous && lastKey === key && Math.abs(previous.start + previous.duration - a) < EPS) {
      previous.duration = b - previous.start;
    } else {
      segments.push(segmentOf(a, b, pitches));
    }
    lastKey = key;
  }
  return segments;
}

// The chords a clip holds, read as the chord recogniser reads held notes:
// spans of a beat or more in which notes making a chord sound together. An
// arp or a melody holds none.
export function heldChords(notes) {
  return chordSegments(notes).filter((seg) => seg.duration >= 1 - EPS && recogniseChord(seg.pitches) !== null);
}

const MINOR_LOOP = ['i', 'VI', 'III', 'VII'];
const MAJOR_LOOP = ['I', 'V', 'vi', 'IV'];

// The loop played when there is no chord source: i VI III VII for a minor-like
// scale, I V vi IV for any other, a chord a bar.
export function defaultLoop(root, steps, bars, beatsPerBar = 4) {
  const minor = isMinorLike(steps);
  const scale = scaleById(minor ? 'minor' : 'major');
  const symbols = minor ? MINOR_LOOP : MAJOR_LOOP;
  const count = Math.max(1, Math.round(Number.isFinite(bars) ? bars : 1));
  const chords = Array.from({ length: count }, (_, i) => parseRoman(symbols[i % 4], root, scale));
  return segmentsFromVoicings(voiceLead(chords, chords.map(() => beatsPerBar), 60));
}

// A rendered progression's voicings as the segments the generators follow.
export function segmentsFromVoicings(voicings) {
  return voicings.map(({ chord, pitches, start, duration }) => ({
    start, duration, pitches: [...pitches].sort((a, b) => a - b), tones: chord.tones, root: chord.root,
  }));
}
