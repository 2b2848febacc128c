// Rates as musical note values, in beats.
export const NOTE_VALUES = Object.freeze({
  '1/32': 0.125, '1/16t': 1 / 6, '1/16': 0.25, '1/16d': 0.375, '1/8t': 1 / 3, '1/8': 0.5, '1/8d': 0.75,
  '1/4t': 2 / 3, '1/4': 1, '1/4d': 1.5, '1/2t': 4 / 3, '1/2': 2, '1/2d': 3, '1 bar': 4, '1/1': 4,
  '2 bars': 8, '4 bars': 16, '8 bars': 32, '16 bars': 64,
});
const BARS = /^(\d+(?:\.\d+)?) ?bars?$/;

// A number of beats, n bars in the song's bar, or a note value; else the fallback.
export function rateBeats(value, beatsPerBar = 4, fallback = 1) {
  if (typeof value === 'number') return Number.isFinite(value) && value > 0 ? value : fallback;
  if (typeof value !== 'string') return fallback;
  const text = value.trim().toLowerCase().replace(/\s+/g, ' ');
  const bars = BARS.exec(text);
  if (bars) return Number(bars[1]) * beatsPerBar;
  return Object.hasOwn(NOTE_VALUES, text) ? NOTE_VALUES[text] : fallback;
}

const RATE_NAMES = [['1/2', 2], ['1/4', 1], ['1/8', 0.5], ['1/8t', 1 / 3], ['1/16', 0.25], ['1/16t', 1 / 6], ['1/32', 0.125], ['1 bar', 4]];

export function rateName(beats) {
  const named = RATE_NAMES.find(([, b]) => Math.abs(b - beats) < 1e-9);
  return named ? named[0] : `${Math.round(beats * 1000) / 1000} beats`;
}
