// Bars and beats. Live counts time in quarter notes, so a bar of n/d holds
// n × 4 / d beats: 4/4 is 4, 3/4 is 3, 6/8 is 3, 7/8 is 3.5.
export function beatsPerBarOf(numerator, denominator) {
  const n = Number.isFinite(numerator) && numerator > 0 ? numerator : 4;
  const d = Number.isFinite(denominator) && denominator > 0 ? denominator : 4;
  return (n * 4) / d;
}

// One-based bar number of a beat, to two decimals.
export const barOfBeat = (beat, beatsPerBar) => Math.round((beat / beatsPerBar + 1) * 100) / 100;
