// Bars in Live's clip time, which counts quarter notes: a 6/8 bar holds 3 of
// them, a 7/8 bar 3.5. A numerator or denominator that is not a positive
// number counts as 4.
export function beatsPerBar(numerator, denominator) {
  const num = numerator > 0 ? numerator : 4;
  const den = denominator > 0 ? denominator : 4;
  return (num * 4) / den;
}

// A length in beats as the bars a producer counts: "1 bar", "2.67 bars".
export function barsText(length, beatsPerBar) {
  const bars = Math.round((length / beatsPerBar) * 100) / 100;
  return `${bars} bar${bars === 1 ? '' : 's'}`;
}
