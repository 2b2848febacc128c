// tessiva.json beside the set: {sets: {<set name>: {harmony, ...}}, ...},
// shared by every set saved in that folder. A write changes only this set's
// entry and keeps every other key at both levels as read.
import { parseOutsideJson } from '../assistant/outsideJson.js';
import { isObject } from '../bridge/read.js';
import { traceLine } from '../bridge/wrappers.js';
import { readProjectFile, writeProjectFile } from './projectLocation.js';

export const SET_FILE = 'tessiva.json';

// The whole file, and whether it can be written back: a missing or empty
// file reads as {} and can; one that holds something other than a JSON
// object also reads as {}, but a write would lose what it holds.
async function readSetFile() {
  const text = (await readProjectFile('project', SET_FILE)) ?? '';
  if (text.trim() === '') return { file: {}, writable: true };
  const parsed = parseOutsideJson(text);
  return isObject(parsed) ? { file: parsed, writable: true } : { file: {}, writable: false };
}

// A set's entry: an own property only, so that sets named "__proto__" or
// "constructor" are sets like any other.
function entryOf(sets, name) {
  return isObject(sets) && Object.hasOwn(sets, name) && isObject(sets[name]) ? sets[name] : null;
}

// The harmony kept for the located set, or null.
export async function readSetHarmony(location) {
  if (!location?.folder || !location.name) return null;
  const entry = entryOf((await readSetFile()).file.sets, location.name);
  return entry && entry.harmony !== undefined ? entry.harmony : null;
}

// Replaces the harmony of the located set's entry; false when the set's
// folder or name is not known, the file there cannot be read as JSON (it is
// left as it is, and the trace says so) or the write failed.
export async function writeSetHarmony(location, harmony) {
  if (!location?.folder || !location.name) return false;
  const { file, writable } = await readSetFile();
  if (!writable) {
    traceLine(`${SET_FILE} in ${location.folder} is not a JSON object, so the working key was not saved there; the file is left as it is.`);
    return false;
  }
  const sets = isObject(file.sets) ? file.sets : {};
  const entry = entryOf(sets, location.name) ?? {};
  const next = { ...file, sets: { ...sets, [location.name]: { ...entry, harmony } } };
  return writeProjectFile('project', SET_FILE, JSON.stringify(next, null, 2));
}
