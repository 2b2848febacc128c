// The working key as the Generate tab plays in it: its scale and the tonic
// chord an arp holds when there is nothing else to follow.
import { parseRoman } from '../music/roman.js';
import { isMinorLike, scaleById } from '../music/scales.js';
import { workingKeyLabel } from './workingKey.js';

export function generateScale(state) {
  return { root: state.key, steps: scaleById(state.scaleId).steps, name: workingKeyLabel(state) };
}

// Minor only where the scale's third is: Lydian, Mixolydian and Major
// pentatonic keep a major tonic. Voiced upward from the tonic between G3 and F#4.
export function tonicChord(state) {
  const scale = scaleById(state.scaleId);
  const chord = parseRoman(isMinorLike(scale.steps) ? 'i' : 'I', state.key, scale);
  if (!chord) return [];
  const base = 55 + ((state.key - 7 + 12) % 12);
  return chord.tones.map((tone) => base + ((tone - state.key + 12) % 12));
}
