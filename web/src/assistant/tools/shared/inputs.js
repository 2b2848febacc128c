// Reading the model's loose input: a wrong type quietly takes the default.
const NUMBER_TEXT = /^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$/;

// A finite number, or a text that is exactly one (as the Remote Script reads
// params), else the default: "3" is track 3, never track 0.
export function numberOr(x, fallback) {
  if (typeof x === 'number') return Number.isFinite(x) ? x : fallback;
  if (typeof x === 'string' && NUMBER_TEXT.test(x)) {
    const number = Number(x);
    return Number.isFinite(number) ? number : fallback;
  }
  return fallback;
}

export const textOr = (x, fallback = '') => (typeof x === 'string' ? x : fallback);

export const flagOr = (x, fallback = false) => (typeof x === 'boolean' ? x : fallback);

// The length of a part a tool writes: whole bars, 1 to 32.
export const barsWithin = (x, fallback) => Math.min(32, Math.max(1, Math.round(numberOr(x, fallback))));
