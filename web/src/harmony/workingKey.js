// The working key the Harmony and Generate tabs write in: its record, the
// values derived from it, and the one store the tabs read and set it through.
// Storage in the browser and per Live set joins this store, not its readers.
import { useSyncExternalStore } from 'react';
import { ValueStore } from '../bridge/ValueStore.js';
import { camelotCode, isMinorKey, keyName, keyTonic } from '../music/keys.js';
import { isMinorLike, scaleById } from '../music/scales.js';

export const defaultHarmonyState = Object.freeze({ key: 9, scaleId: 'minor' });

const isMinorLikeScale = (scaleId) => isMinorLike(scaleById(scaleId).steps);

export function workingKeyIndex(state) {
  return state.key + (isMinorLikeScale(state.scaleId) ? 12 : 0);
}

export function workingKeyLabel(state) {
  const index = workingKeyIndex(state);
  if (state.scaleId === 'major' || state.scaleId === 'minor') return keyName(index);
  return `${keyTonic(index)} ${scaleById(state.scaleId).name.toLowerCase()}`;
}

// Only Major and Natural minor sit on the Camelot wheel.
export function workingKeyCode(state) {
  return state.scaleId === 'major' || state.scaleId === 'minor' ? camelotCode(workingKeyIndex(state)) : null;
}

// The last scale chosen in each family, so that picking a minor key while
// Dorian is the working scale keeps Dorian.
const lastScale = { minorLike: 'minor', other: 'major' };

export function keyIndexToWorkingKey(index) {
  return { key: index % 12, scaleId: isMinorKey(index) ? lastScale.minorLike : lastScale.other };
}

export const harmonyStore = new ValueStore(defaultHarmonyState);

export function setHarmony(state) {
  if (!Number.isInteger(state?.key) || state.key < 0 || state.key > 11) return;
  const next = { key: state.key, scaleId: scaleById(state.scaleId).id };
  lastScale[isMinorLikeScale(next.scaleId) ? 'minorLike' : 'other'] = next.scaleId;
  harmonyStore.set(next);
}

export function useHarmonyState() {
  return useSyncExternalStore(harmonyStore.subscribe, harmonyStore.get);
}

