// Bars and beats as the page counts them: a bar holds numerator × 4 /
// denominator quarter-note beats (3/4 has 3, 6/8 has 3, 4/4 has 4).
import { numberOr } from './inputs.js';

export function beatsPerBar(numerator, denominator) {
  const top = numberOr(numerator, 4);
  const bottom = numberOr(denominator, 4);
  return top > 0 && bottom > 0 ? (top * 4) / bottom : 4;
}

// The beat at which bar (1-based) starts.
export const barStart = (bar, perBar) => (bar - 1) * perBar;
