// tessiva.json beside the set: {sets: {<set name>: {harmony, ...}}, ...},
// shared by every set saved in that folder. A write changes only this set's
// entry and keeps every other key at both levels as read.
import { parseOutsideJson } from '../assistant/outsideJson.js';
import { isObject } from '../bridge/read.js';
import { readProjectFile, writeProjectFile } from './projectLocation.js';

export const SET_FILE = 'tessiva.json';

// The whole file; an unreadable or unparsable one counts as {}.
export async function readSetFile() {
  const parsed = parseOutsideJson((await readProjectFile('project', SET_FILE)) ?? '');
  return isObject(parsed) ? parsed : {};
}

// A set's entry: an own property only, so that sets named "__proto__" or
// "constructor" are sets like any other.
function entryOf(sets, name) {
  return isObject(sets) && Object.hasOwn(sets, name) && isObject(sets[name]) ? sets[name] : null;
}

// The harmony kept for the located set, or null.
export async function readSetHarmony(location) {
  if (!location?.folder || !location.name) return null;
  const entry = entryOf((await readSetFile()).sets, location.name);
  return entry && entry.harmony !== undefined ? entry.harmony : null;
}

// Replaces the harmony of the located set's entry; false when the set's
// folder or name is not known or the write failed.
export async function writeSetHarmony(location, harmony) {
  if (!location?.folder || !location.name) return false;
  const file = await readSetFile();
  const sets = isObject(file.sets) ? file.sets : {};
  const entry = entryOf(sets, location.name) ?? {};
  const next = { ...file, sets: { ...sets, [location.name]: { ...entry, harmony } } };
  return writeProjectFile('project', SET_FILE, JSON.stringify(next, null, 2));
}
