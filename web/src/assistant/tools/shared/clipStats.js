// Counts both clip reviews give.
export const round1 = (x) => Math.round(x * 10) / 10;

export function velocityOf(notes) {
  if (notes.length === 0) return null;
  const velocities = notes.map((note) => note.velocity);
  return { min: Math.min(...velocities), max: Math.max(...velocities), flat: new Set(velocities).size <= 1 };
}

export function sizeOf(notes, length, beatsPerBar) {
  const bars = length / beatsPerBar;
  return { notes: notes.length, length, bars, densityPerBar: length > 0 ? round1(notes.length / bars) : 0 };
}
