import { readStored, storageKeys, writeStored } from './storage.js';
import { urlParam } from './urlParams.js';

export const tabs = Object.freeze([
  { id: 'key', label: 'Key', hint: 'Listen to the audio on this track for its key', subtitle: 'Listens to the audio on this track' },
  { id: 'harmony', label: 'Harmony', hint: 'Key, chords and progressions', subtitle: 'Key, chords and progressions, written as a chord clip' },
  { id: 'generate', label: 'Generate', hint: 'Arps, fills, breaks, risers and smooth joins', subtitle: 'Arps, fills, breaks, risers and smooth joins' },
  { id: 'assistant', label: 'Assistant', hint: 'Claude, with the set in front of it', subtitle: 'Claude, with the set in front of it' },
]);

export function isTab(id) {
  return tabs.some((tab) => tab.id === id);
}

// The address wins over storage; an address that names no tab also keeps
// the stored one out, so a test or link always lands where it says.
export function initialTab() {
  const asked = urlParam('tab');
  if (asked !== null) {
    if (isTab(asked)) return asked;
  } else {
    const stored = readStored(storageKeys.tab);
    if (isTab(stored)) return stored;
  }
  return urlParam('demo') === 'chat' ? 'assistant' : 'harmony';
}

export function rememberTab(id) {
  writeStored(storageKeys.tab, id);
}
