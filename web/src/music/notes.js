// Note names as the page writes them: sharps, and C3 for MIDI pitch 60.
export const pitchNames = Object.freeze(['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']);

// The same pitch classes for keys that are written with flats.
export const flatNames = Object.freeze(['C', 'Db', 'D', 'Eb', 'E', 'F', 'Gb', 'G', 'Ab', 'A', 'Bb', 'B']);

export function pitchClass(pitch) {
  return ((pitch % 12) + 12) % 12;
}

export function noteName(pitch) {
  return `${pitchNames[pitchClass(pitch)]}${Math.floor(pitch / 12) - 2}`;
}

export function pitchClassName(pc, flats = false) {
  return (flats ? flatNames : pitchNames)[pitchClass(pc)];
}

const BLACK = new Set([1, 3, 6, 8, 10]);

export function isBlackKey(pitch) {
  return BLACK.has(pitchClass(pitch));
}
