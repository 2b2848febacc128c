// The musical review of a melodic clip: its chords by the half bar, its key
// and what its notes span.
import { byStartThenPitch } from '../../../music/noteHelpers.js';
import { pitchClassName } from '../../../music/notes.js';
import { recogniseChord, recogniseKey } from '../../../music/recognise.js';
import { sizeOf, velocityOf } from './clipStats.js';

function chordAtBeat(notes, beat) {
  const pitches = [...new Set(notes.filter((n) => n.start <= beat && beat < n.start + n.duration).map((n) => n.pitch))].sort((a, b) => a - b);
  if (pitches.length === 0) return { chord: 'rest', pitches };
  const chord = recogniseChord(pitches);
  if (chord) return { chord: chord.name, pitches };
  return { chord: pitches.length === 1 ? pitchClassName(pitches[0]) : 'cluster', pitches };
}

function chordsOf(notes, length, beatsPerBar) {
  const chords = [];
  for (let beat = 0; beat < length; beat += beatsPerBar / 2) {
    const { chord, pitches } = chordAtBeat(notes, beat);
    if (chords.at(-1)?.chord !== chord) chords.push({ beat, chord, pitches });
  }
  return chords;
}

// The chord name begins with this tonic and no accidental follows it.
const startsOn = (chord, tonic) => chord.startsWith(tonic) && !/^[#b]/.test(chord.slice(tonic.length));
const isMinorChord = (chord, tonic) => /m(?!aj)/.test(chord.slice(tonic.length));

export function keyText(notes, chords) {
  const { key, scale } = recogniseKey([...notes].sort(byStartThenPitch).map((n) => n.pitch));
  const majorTonic = scale.id === 'major' ? key : key + 3;
  const major = pitchClassName(majorTonic);
  const minor = pitchClassName(majorTonic + 9);
  const text = `${major} major / ${minor} minor`;
  const first = chords.find((c) => c.chord !== 'rest' && c.chord !== 'cluster')?.chord;
  if (first === undefined) return text;
  if (startsOn(first, minor) && isMinorChord(first, minor)) return `${text} (${minor} minor more likely: it starts on ${first})`;
  if (startsOn(first, major)) return `${text} (${major} major more likely: it starts on ${first})`;
  return text;
}

export function reviewClip(notes, length, beatsPerBar = 4) {
  const chords = chordsOf(notes, length, beatsPerBar);
  const pitches = notes.map((note) => note.pitch);
  return {
    ...sizeOf(notes, length, beatsPerBar),
    key: notes.length >= 3 ? keyText(notes, chords) : null,
    range: notes.length ? { low: Math.min(...pitches), high: Math.max(...pitches) } : null,
    velocity: velocityOf(notes),
    chords,
  };
}
