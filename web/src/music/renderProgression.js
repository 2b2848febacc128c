// Turns a progression into the notes of a chord clip: voice-led chords with a
// bass an octave or two under them.
import { cleanNotes, humanise } from './noteHelpers.js';
import { splitSymbol } from './progressions.js';
import { parseRoman } from './roman.js';
import { voiceLead } from './voicing.js';

export function renderProgression(progression, key, scale, beatsPerChord = 4, centre = 60, bass = true, feel = 0.35) {
  const chords = [];
  const durations = [];
  for (const symbol of progression.chords) {
    const { chord: text, beats } = splitSymbol(symbol);
    const chord = parseRoman(text, key, scale);
    if (!chord) continue;
    chords.push(chord);
    durations.push(beats ?? beatsPerChord);
  }
  const voicings = voiceLead(chords, durations, centre);
  const notes = [];
  for (const { chord, pitches, start, duration } of voicings) {
    const top = pitches.length - 1;
    const held = duration * 0.98;
    pitches.forEach((pitch, i) => notes.push({ pitch, start, duration: held, velocity: i === top ? 96 : 84, mute: false }));
    if (bass) notes.push({ pitch: (chord.bass ?? chord.root) + 36, start, duration: held, velocity: 104, mute: false });
  }
  const length = durations.reduce((s, d) => s + d, 0);
  return { chords, voicings, notes: cleanNotes(humanise(notes, feel, { seed: 5 }), length), length };
}
