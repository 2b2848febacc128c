// The scales the page writes in, and the tests that sort them into families.

const scale = (id, name, steps) => Object.freeze({ id, name, steps: Object.freeze(steps) });

export const scales = Object.freeze([
  scale('major', 'Major', [0, 2, 4, 5, 7, 9, 11]),
  scale('minor', 'Natural minor', [0, 2, 3, 5, 7, 8, 10]),
  scale('harmonicMinor', 'Harmonic minor', [0, 2, 3, 5, 7, 8, 11]),
  scale('melodicMinor', 'Melodic minor', [0, 2, 3, 5, 7, 9, 11]),
  scale('dorian', 'Dorian', [0, 2, 3, 5, 7, 9, 10]),
  scale('phrygian', 'Phrygian', [0, 1, 3, 5, 7, 8, 10]),
  scale('lydian', 'Lydian', [0, 2, 4, 6, 7, 9, 11]),
  scale('mixolydian', 'Mixolydian', [0, 2, 4, 5, 7, 9, 10]),
  scale('majorPentatonic', 'Major pentatonic', [0, 2, 4, 7, 9]),
  scale('minorPentatonic', 'Minor pentatonic', [0, 3, 5, 7, 10]),
]);

const byId = new Map(scales.map((s) => [s.id, s]));

export function scaleById(id) {
  return byId.get(id) ?? scales[0];
}

// Progression lists and variations count a scale as minor by its third step alone.
export function countsAsMinor(scale) {
  return scale.steps[2] === 3;
}

// A scale that sounds minor: a minor third and no major third.
export function isMinorLike(steps) {
  return steps.includes(3) && !steps.includes(4);
}

// The seven-note scale a pentatonic is cut from, for reading roman numerals on it.
export function parentScale(scale) {
  if (scale.steps.length >= 7) return scale;
  return scaleById(isMinorLike(scale.steps) ? 'minor' : 'major');
}

export function scalePitchClasses(root, steps) {
  return steps.map((s) => (((root + s) % 12) + 12) % 12);
}
