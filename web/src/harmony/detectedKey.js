// The key the page would suggest: the key heard by the last capture, else the
// key of the target clip's notes, else none.
import { hasResult } from '../key/keyResult.js';
import { keyTonic } from '../music/keys.js';
import { recogniseKey } from '../music/recognise.js';
import { isMinorLike, scaleById } from '../music/scales.js';

// `keyState` is the Key tab's `KeyState`; `clip` the target clip {notes, name} or null.
export function detectedKey(keyState, clip) {
  if (hasResult(keyState)) {
    return { key: keyState.index % 12, scaleId: keyState.index >= 12 ? 'minor' : 'major', source: 'heard' };
  }
  if (clip && Array.isArray(clip.notes) && clip.notes.length >= 3) {
    const { key, scale } = recogniseKey(clip.notes.map((n) => n.pitch));
    return { key, scaleId: scale.id, source: `from "${clip.name}"` };
  }
  return null;
}

export function differsFrom(detected, state) {
  return detected !== null && (detected.key !== state.key || detected.scaleId !== state.scaleId);
}

// "A natural minor", its tonic spelled as the key's name spells it.
export function detectedLabel(detected) {
  const scale = scaleById(detected.scaleId);
  return `${keyTonic(detected.key + (isMinorLike(scale.steps) ? 12 : 0))} ${scale.name.toLowerCase()}`;
}
