// The working key the Harmony and Generate tabs write in: its record, the
// values derived from it, and the one store the tabs read and set it through.
// The browser keeps it under "tessiva.harmony"; each Live set keeps its own
// (setWorkingKey.js).
import { useSyncExternalStore } from 'react';
import { ValueStore } from '../bridge/ValueStore.js';
import { camelotCode, isMinorKey, keyName, keyTonic } from '../music/keys.js';
import { pitchClass } from '../music/notes.js';
import { parseRoman } from '../music/roman.js';
import { isMinorLike, scaleById, scales } from '../music/scales.js';
import { readStored, storageKeys, writeStored } from '../shell/storage.js';
import { setWorkingKeyFiles } from './setWorkingKey.js';

export const defaultHarmonyState = Object.freeze({ key: 9, scaleId: 'minor' });

const knownScale = (id) => typeof id === 'string' && scales.some((s) => s.id === id);

// A working key as stored or received: the tonic only as an integer 0 to 11
// and only a scale the page knows; anything else is no working key (null).
export function readHarmonyState(value) {
  if (value === null || typeof value !== 'object') return null;
  const { key, scaleId } = value;
  if (!Number.isInteger(key) || key < 0 || key > 11 || !knownScale(scaleId)) return null;
  return { key, scaleId };
}

const isMinorLikeScale = (scaleId) => isMinorLike(scaleById(scaleId).steps);

export function workingKeyIndex(state) {
  return state.key + (isMinorLikeScale(state.scaleId) ? 12 : 0);
}

export function workingKeyTonic(state) {
  return keyTonic(workingKeyIndex(state));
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

// The Generate tab's scale: {root, steps, name}.
export function workingScale(state) {
  return { root: state.key, steps: scaleById(state.scaleId).steps, name: workingKeyLabel(state) };
}

// The Generate tab's tonic chord: its tones upward from the tonic in the
// octave from the G below middle C; null when the numeral does not parse.
// Major-family modes (Lydian, Mixolydian, Major pentatonic) take the major
// triad: a minor one would hold a third the scale does not have.
export function tonicChordPitches(state) {
  const chord = parseRoman(isMinorLikeScale(state.scaleId) ? 'i' : 'I', state.key, scaleById(state.scaleId));
  if (!chord) return null;
  const base = 55 + pitchClass(state.key - 7);
  return chord.tones.map((tone) => base + pitchClass(tone - state.key));
}

export function loadHarmonyState() {
  const text = readStored(storageKeys.harmony);
  if (text === null) return defaultHarmonyState;
  try {
    return readHarmonyState(JSON.parse(text)) ?? defaultHarmonyState;
  } catch {
    return defaultHarmonyState;
  }
}

export const harmonyStore = new ValueStore(loadHarmonyState());

// The last scale chosen in each family, so that picking a minor key while
// Dorian is the working scale keeps Dorian. It follows every working key,
// the loaded ones too: a stored A dorian stays when A minor is heard.
const lastScale = { minorLike: 'minor', other: 'major' };
const familyOf = (scaleId) => (isMinorLikeScale(scaleId) ? 'minorLike' : 'other');

function takeWorkingKey(state) {
  lastScale[familyOf(state.scaleId)] = state.scaleId;
  harmonyStore.set(state);
}
takeWorkingKey(harmonyStore.get());

export function keyIndexToWorkingKey(index) {
  return { key: index % 12, scaleId: isMinorKey(index) ? lastScale.minorLike : lastScale.other };
}

// Incremented by every change the user makes, so that a set's stored key read
// before it does not undo it when it arrives.
let changes = 0;

export function setHarmony(state) {
  const next = readHarmonyState(state);
  if (!next) return;
  changes += 1;
  takeWorkingKey(next);
  writeStored(storageKeys.harmony, JSON.stringify(next));
  setWorkingKeyFiles.save(next);
}

// A Live set's own working key, as it was read from its file: it becomes the
// working key without being written anywhere.
export function followSetWorkingKey(files = setWorkingKeyFiles) {
  return files.follow(() => changes, (stored) => {
    const next = readHarmonyState(stored);
    if (next) takeWorkingKey(next);
  });
}

export function useHarmonyState() {
  return useSyncExternalStore(harmonyStore.subscribe, harmonyStore.get);
}
