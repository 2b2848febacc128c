// Voice-leading: each chord takes the inversion nearest the last one, pulled
// gently toward a centre pitch.
import { pitchClass } from './notes.js';

function lowestFrom(pc, floor) {
  return floor + pitchClass(pc - floor);
}

export function voicingCandidates(tones, floor) {
  return tones.map((_, r) => {
    const pitches = [];
    for (let i = 0; i < tones.length; i += 1) {
      const tone = tones[(r + i) % tones.length];
      pitches.push(i === 0 ? lowestFrom(tone, floor) : lowestFrom(tone, pitches[i - 1] + 1));
    }
    return pitches;
  });
}

export function voicingDistance(a, b) {
  const shorter = Math.min(a.length, b.length);
  let sum = 0;
  for (let i = 0; i < shorter; i += 1) sum += Math.abs(a[i] - b[i]);
  return sum + 6 * Math.abs(a.length - b.length);
}

const mean = (pitches) => pitches.reduce((s, p) => s + p, 0) / pitches.length;

export function voiceLead(chords, durations, centre = 60) {
  const floor = centre - 7;
  let previous = null;
  let start = 0;
  return chords.map((chord, i) => {
    const candidates = voicingCandidates(chord.tones, floor);
    let pitches = candidates[0];
    if (previous) {
      let best = Infinity;
      for (const candidate of candidates) {
        const cost = voicingDistance(previous, candidate) + 0.5 * Math.abs(mean(candidate) - centre);
        if (cost < best) {
          best = cost;
          pitches = candidate;
        }
      }
    }
    previous = pitches;
    const voicing = { chord, pitches, start, duration: durations[i] };
    start += durations[i];
    return voicing;
  });
}
