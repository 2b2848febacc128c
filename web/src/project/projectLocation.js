// Which Live set is open and where it is saved, as the page knows it: one
// page-wide current location with listeners, and the calls that locate the
// set and read and write the small files kept beside it (".morvenix") and in
// the maker's global folder. Every native failure is "nothing": null, false
// or no location; the page never shows a native error text from here.
import { callNative, isInsidePlugin } from '../bridge/nativeBridge.js';
import { isObject, str } from '../bridge/read.js';

export const howTexts = {
  remembered: 'as remembered with the set',
  log: "from Live's log",
  search: 'in your set folders',
  chosen: 'as you chose it',
};

export function normaliseProjectInfo(raw) {
  if (!isObject(raw)) return null;
  return {
    name: str(raw.name),
    project: str(raw.project),
    als: str(raw.als),
    folder: str(raw.folder),
    how: str(raw.how) || 'unknown',
    unsaved: raw.unsaved === true,
  };
}

let current = null;
const listeners = new Set();

export function currentProject() {
  return current;
}

// Every new location is told to every listener; answers the unsubscribe.
export function subscribeProject(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function setCurrentProject(location) {
  current = location;
  for (const listener of [...listeners]) listener(location);
}

// Forgets the location; for tests.
export function resetProjectForTests() {
  current = null;
  listeners.clear();
}

export async function locateProject() {
  if (!isInsidePlugin()) return null;
  const location = normaliseProjectInfo(await callNative('morvProject', { action: 'locate' }));
  // A call that failed says nothing about the set: the last location stays.
  if (location !== null) setCurrentProject(location);
  return location;
}

// The native side asks the user for the set's .als; only a location with a
// folder replaces the current one (a cancel leaves it as it was).
export async function chooseProject() {
  if (!isInsidePlugin()) return null;
  const location = normaliseProjectInfo(await callNative('morvProject', { action: 'choose' }));
  if (location !== null && location.folder !== '') setCurrentProject(location);
  return location;
}

export async function openProjectFolder(scope) {
  if (!isInsidePlugin()) return;
  await callNative('morvProject', { action: 'open', scope });
}

function canReach(scope) {
  return isInsidePlugin() && (scope !== 'project' || (current?.folder ?? '') !== '');
}

export async function readProjectFile(scope, file) {
  if (!canReach(scope)) return null;
  const answer = await callNative('morvProject', { action: 'read', scope, file });
  return isObject(answer) && answer.ok === true && typeof answer.text === 'string' ? answer.text : null;
}

export async function writeProjectFile(scope, file, text) {
  if (!canReach(scope)) return false;
  const answer = await callNative('morvProject', { action: 'write', scope, file, text });
  return isObject(answer) && answer.ok === true;
}

// A set or chat name made safe as one part of a file name. Blanks before
// the leading full stops go first too: the native side refuses a name that
// begins with one, so " .x" must not become ".x".
export function cleanFileName(text) {
  const cleaned = String(text ?? '')
    .replace(/[\\/:*?"<>|]+/g, '-')
    .trim()
    .replace(/^\.+/, '')
    .trim()
    .slice(0, 80);
  return cleaned === '' ? 'Untitled' : cleaned;
}

// The set's saved chat beside it: "chats/<set> - <chat>.<extension>".
export function projectChatFile(setName, chatFile, extension) {
  return `chats/${cleanFileName(setName)} - ${cleanFileName(chatFile)}.${extension}`;
}

// The producer's notes for the Assistant's context: the global ones, then
// this set's; "" when neither says anything.
export async function projectNotesContext() {
  const [global, project] = await Promise.all([readProjectFile('global', 'notes.md'), readProjectFile('project', 'notes.md')]);
  const parts = [];
  if (global !== null && global.trim() !== '') {
    parts.push(`The producer's standing notes (for every project):\n${global.trim()}`);
  }
  if (project !== null && project.trim() !== '') {
    const name = current?.name ?? '';
    parts.push(`Notes for this project${name !== '' ? ` (${name})` : ''}:\n${project.trim()}`);
  }
  return parts.join('\n\n');
}
