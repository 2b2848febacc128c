// Browser storage of the page. Every key carries the "tessiva." prefix; a
// storage that is missing, full or refused is simply not used.
export const storageKeys = Object.freeze({
  tab: 'tessiva.tab',
  theme: 'tessiva.theme',
  harmony: 'tessiva.harmony',
  harmonySide: 'tessiva.harmony.side',
  harmonyChords: 'tessiva.harmony.chords',
  models: 'tessiva.models',
  settings: 'tessiva.settings',
});

export function readStored(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeStored(key, value) {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // storage refused: the page goes on without it
  }
}

export function removeStored(key) {
  try {
    window.localStorage.removeItem(key);
  } catch {
    // storage refused: nothing to remove
  }
}
