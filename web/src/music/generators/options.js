// Reading a generator's loose options: a default stands in only for a value that
// is missing or not a number, so 0 % swing or feel really means none.
export function orDefault(value, fallback) {
  return Number.isFinite(value) ? value : fallback;
}

export const EPS = 0.000001;

export function makeNote(pitch, start, duration, velocity) {
  return { pitch, start, duration, velocity, mute: false };
}

export function notesEnd(notes) {
  let end = 0;
  for (const n of notes) end = Math.max(end, n.start + n.duration);
  return end;
}
