// The colour themes, in menu order; the first is the default. The house theme
// is the style sheet's base and needs no class on the root element.
import { readStored, storageKeys, writeStored } from '../shell/storage.js';
import { urlParam } from '../shell/urlParams.js';

export const HOUSE_THEME = 'navy';

export const themes = Object.freeze([
  { id: 'navy', label: 'Morvenix navy' },
  { id: 'midnight', label: 'Midnight' },
  { id: 'graphite', label: 'Graphite' },
  { id: 'slate', label: 'Slate' },
  { id: 'ocean', label: 'Deep ocean' },
  { id: 'teal', label: 'Teal' },
  { id: 'forest', label: 'Forest' },
  { id: 'moss', label: 'Moss' },
  { id: 'plum', label: 'Plum' },
  { id: 'wine', label: 'Wine' },
  { id: 'ember', label: 'Ember' },
  { id: 'amber', label: 'Amber' },
  { id: 'rose', label: 'Rose' },
  { id: 'ice', label: 'Ice' },
  { id: 'mono', label: 'Mono' },
  { id: 'contrast', label: 'High contrast' },
  { id: 'daylight', label: 'Daylight' },
]);

export function isTheme(id) {
  return themes.some((theme) => theme.id === id);
}

export function initialTheme() {
  const asked = urlParam('theme');
  if (isTheme(asked)) return asked;
  const stored = readStored(storageKeys.theme);
  if (isTheme(stored)) return stored;
  return themes[0].id;
}

export function applyTheme(id) {
  const root = document.documentElement;
  for (const theme of themes) root.classList.remove(`theme-${theme.id}`);
  if (isTheme(id) && id !== HOUSE_THEME) root.classList.add(`theme-${id}`);
  writeStored(storageKeys.theme, id);
}
