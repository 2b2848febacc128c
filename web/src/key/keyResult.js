// What the Key tab reads off a KeyState: whether it holds a result to show,
// how sure the result is, and which levels the bars draw.
import { isKeyIndex } from '../music/keys.js';

// A bad index shows no result rather than a key it does not name.
export function hasResult(state) {
  return state.valid === true && state.capturing !== true && isKeyIndex(state.index) && isKeyIndex(state.runnerUp);
}

export function confidenceOf(margin) {
  if (margin > 0.12) return 'confident';
  if (margin > 0.05) return 'likely';
  return 'uncertain';
}

// Twelve levels: the result's profile when it has all twelve, else the live one.
export function shownLevels(result, live) {
  const source = result && Array.isArray(result.chroma) && result.chroma.length === 12 ? result.chroma : live ?? [];
  return Array.from({ length: 12 }, (_, i) => {
    const value = Number(source[i]);
    return Number.isFinite(value) ? value : 0;
  });
}
