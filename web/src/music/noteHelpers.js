// Small note helpers shared by the progression renderer and the generators.

export function clamp(x, lo, hi) {
  return Math.max(lo, Math.min(hi, x));
}

const GOLDEN = 0x9E3779B9;
const TWO_32 = 4294967296;

// One step of Marsaglia's 13-17-5 xorshift on an unsigned 32-bit state.
export function xorshiftStep(x) {
  let y = x ^ (x << 13);
  y ^= y >>> 17;
  y ^= y << 5;
  return y >>> 0;
}

// The state is read as an unsigned 32-bit word, so that a negative or fractional
// seed still gives draws in [0, 1).
export function xorshift32(seed) {
  let x = Number(seed) >>> 0;
  if (x === 0) x = GOLDEN;
  return () => {
    x = xorshiftStep(x);
    return x / TWO_32;
  };
}

const finite = Number.isFinite;

// Notes as Live takes them: inside the clip, whole in-range numbers, in time order.
// Pitch, start or duration that is not a number cannot be placed, so the note goes;
// a velocity that is not a number plays at the usual 100.
export function cleanNotes(notes, length) {
  const kept = [];
  for (const note of notes) {
    const { pitch, start, duration } = note;
    if (!finite(pitch) || !finite(start) || !finite(duration)) continue;
    if (!(start >= 0 && start < length && duration > 0)) continue;
    const velocity = finite(note.velocity) ? note.velocity : 100;
    // One shape for every note keeps long clips fast; other fields ride along.
    const clean = {
      pitch: clamp(Math.round(pitch), 0, 127),
      start,
      duration: Math.min(duration, length - start),
      velocity: clamp(Math.round(velocity), 1, 127),
      mute: Boolean(note.mute),
    };
    for (const key in note) if (!(key in clean)) clean[key] = note[key];
    kept.push(clean);
  }
  return kept.sort(byStartThenPitch);
}

export function byStartThenPitch(a, b) {
  return a.start - b.start || a.pitch - b.pitch;
}

const EPS = 0.000001;

function beatWeight(start, beatsPerBar) {
  const m = ((start % beatsPerBar) + beatsPerBar) % beatsPerBar;
  const f = m - Math.floor(m);
  if (m < EPS) return 1;
  if (f < EPS) return m === Math.floor(beatsPerBar / 2) ? 0.88 : 0.8;
  if (Math.abs(f - 0.5) < EPS) return 0.66;
  return 0.56;
}

// The "feel": velocities lean toward the beat's weight, jitter a little, and
// starts may drift by up to a quarter beat.
export function humanise(notes, amount, options = {}) {
  const a = clamp(amount, 0, 1);
  if (!(a > 0)) return notes;
  const seed = options.seed ?? 11;
  const beatsPerBar = options.beatsPerBar ?? 4;
  const t = clamp(options.timing ?? 0, 0, 0.25);
  const draw = xorshift32(seed);
  return notes.map((note) => {
    const w = beatWeight(note.start, beatsPerBar);
    const v = note.velocity * (1 - 0.4 * a) + note.velocity * 0.4 * a * w + (draw() - 0.5) * a * 22;
    let start = note.start;
    if (start > 0) start = Math.max(0, start + (draw() - 0.5) * t);
    return { ...note, start, velocity: clamp(Math.round(v), 1, 127) };
  });
}

// Moves notes outside the scale to the nearest scale tone within a tritone,
// below first at each distance, and never off the MIDI range.
export function snapToScale(notes, root, steps) {
  if (!steps || steps.length === 0) return notes;
  const inScale = new Set(steps.map((s) => (((root + s) % 12) + 12) % 12));
  const inKey = (p) => inScale.has(((p % 12) + 12) % 12);
  const fits = (p) => p >= 0 && p <= 127 && inKey(p);
  return notes.map((note) => {
    if (inKey(note.pitch)) return note;
    for (let d = 1; d <= 6; d += 1) {
      if (fits(note.pitch - d)) return { ...note, pitch: note.pitch - d };
      if (fits(note.pitch + d)) return { ...note, pitch: note.pitch + d };
    }
    return note;
  });
}
