// The direct forms of chordSegments and the arp's chord lookup: every boundary
// scans every note. Kept as the baseline the sweep is measured and checked against.
import { chordAt } from '../src/music/generators/chordSource.js';
import { recogniseChord } from '../src/music/recognise.js';
import { pitchClass } from '../src/music/notes.js';

const EPS = 0.000001;
const round3 = (x) => Math.round(x * 1000) / 1000;
const classes = (pitches) => [...new Set(pitches.map(pitchClass))].sort((a, b) => a - b).join(' ');

export function chordSegmentsByScan(notes) {
  const bounds = [...new Set(notes.flatMap((n) => [round3(n.start), round3(n.start + n.duration)]))].sort((a, b) => a - b);
  const segments = [];
  for (let i = 0; i + 1 < bounds.length; i += 1) {
    const [a, b] = [bounds[i], bounds[i + 1]];
    const pitches = [...new Set(notes.filter((n) => n.start <= a + EPS && a + EPS < n.start + n.duration).map((n) => n.pitch))].sort((x, y) => x - y);
    if (pitches.length === 0) continue;
    const prev = segments[segments.length - 1];
    if (prev && Math.abs(prev.start + prev.duration - a) < EPS && classes(prev.pitches) === classes(pitches)) {
      prev.duration = b - prev.start;
      continue;
    }
    const chord = recogniseChord(pitches);
    segments.push({
      start: a, duration: b - a, pitches,
      tones: chord ? chord.tones : [...new Set(pitches.map(pitchClass))],
      root: chord ? chord.root : pitchClass(pitches[0]),
    });
  }
  return segments;
}

export function chordsAtSteps(notes, rate, length) {
  const out = [];
  for (let w = 0; w * rate < length - 1e-9; w += 1) out.push(chordAt(notes, w * rate));
  return out;
}
