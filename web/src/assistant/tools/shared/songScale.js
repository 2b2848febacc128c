// Live's song scale name as one of the page's scale ids.
import { scaleById } from '../../../music/scales.js';

// "Harmonic Minor" → "harmonicMinor", "Minor Pentatonic" → "minorPentatonic".
export function scaleIdOfLive(scaleName) {
  const words = String(scaleName ?? '').split(/[\s-]+/).filter(Boolean);
  return words.map((word, at) => (at === 0 ? word.toLowerCase() : word.charAt(0).toUpperCase() + word.slice(1).toLowerCase())).join('');
}

export const scaleOfLive = (scaleName) => scaleById(scaleIdOfLive(scaleName));
