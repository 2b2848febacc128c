// Bars in Live's clip time, which counts quarter notes: a 6/8 bar holds 3 of
// them, a 7/8 bar 3.5. A numerator or denominator that is not a positive
// number counts as 4.
export function beatsPerBar(numerator, denominator) {
  const num = numerator > 0 ? numerator : 4;
  const den = denominator > 0 ? denominator : 4;
  return (num * 4) / den;
}
