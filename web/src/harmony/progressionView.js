// What the Harmony tab shows of the progressions: which one is current, how
// it renders with the tab's settings, which ones a filter keeps, and the
// notes that sound one chord of the grid or the chord lane.
import { clamp } from '../music/noteHelpers.js';
import { pitchClass } from '../music/notes.js';
import { progressions, progressionsFor, splitSymbol } from '../music/progressions.js';
import { renderProgression } from '../music/renderProgression.js';
import { parseRoman } from '../music/roman.js';
import { scalePitchClasses } from '../music/scales.js';
import { chordDisplayName } from '../music/spelling.js';
import { applyVariation, pushChanges, variations } from '../music/variations.js';

export const ALL_STYLES = 'all';

// The styles in the order they first appear in the table.
export const progressionStyles = Object.freeze([...new Set(progressions.map((p) => p.style))]);

export function customProgression(chords) {
  return { id: 'custom', name: 'Your progression', style: 'custom', mode: 'any', hint: 'Built from the chord grid.', chords };
}

export function listedProgressions(scale, style) {
  return progressionsFor(scale, style === ALL_STYLES ? undefined : style);
}

// Yours while it has chords, else the chosen one of the list, else its first.
export function currentProgression({ yours, chosen, scale, style }) {
  if (yours.length > 0) return customProgression(yours);
  const list = listedProgressions(scale, style);
  return list.find((p) => p.id === chosen) ?? list[0] ?? null;
}

const variationLabel = (id) => variations.find((v) => v.id === id)?.label ?? '';

// The render of a progression with the tab's settings, named for its
// variation; null for none or one of which no chord parses in the scale.
export function renderCurrent(progression, { key, scale, variation, beats, bass, feel, octave }) {
  if (!progression) return null;
  const rewritten = variation === 'original' || variation === 'pushed'
    ? progression.chords : applyVariation(progression.chords, variation, key, scale, beats);
  let render = renderProgression({ ...progression, chords: rewritten }, key, scale, beats, 60, bass, feel);
  if (render.chords.length === 0) return null;
  if (variation === 'pushed') render = pushChanges(render);
  if (octave !== 0) {
    render = { ...render, notes: render.notes.map((n) => ({ ...n, pitch: clamp(n.pitch + 12 * octave, 0, 127) })) };
  }
  const name = variation === 'original' ? progression.name : `${progression.name} (${variationLabel(variation).toLowerCase()})`;
  return { ...render, name };
}

// Each symbol of a progression with its chord in the key (null when it does not parse).
export function progressionChords(progression, key, scale) {
  return progression.chords.map((symbol) => ({ symbol, chord: parseRoman(splitSymbol(symbol).chord, key, scale) }));
}

export const shownName = chordDisplayName;

function inKey(progression, key, scale) {
  const tones = new Set(scalePitchClasses(key, scale.steps));
  return progressionChords(progression, key, scale).every(({ chord }) => chord && chord.tones.every((t) => tones.has(t)));
}

function searchText(progression, key, scale, flats) {
  const names = progressionChords(progression, key, scale).filter(({ chord }) => chord).map(({ chord }) => shownName(chord, flats));
  return [progression.name, progression.style, progression.hint, ...names, ...progression.chords].join(' ').toLowerCase();
}

// The list as the filters leave it, with the count the side panel shows.
export function filterProgressions({ scale, key, style, onlyInKey, search, flats }) {
  const list = listedProgressions(scale, style);
  const query = search.trim().toLowerCase();
  const shown = list.filter((p) => (!onlyInKey || inKey(p, key, scale)) && (query === '' || searchText(p, key, scale, flats).includes(query)));
  const filtered = onlyInKey || query !== '' || style !== ALL_STYLES;
  return { shown, count: filtered ? `${shown.length}/${list.length}` : String(list.length) };
}

// One chord heard on its own: its tones upward from the G-to-F# octave that
// holds its root, over the bass an octave below, as a 4-beat audition.
export const CHORD_HEAR_BEATS = 4;

export function chordHearNotes(chord) {
  const base = 55 + pitchClass(chord.root - 7);
  const note = (pitch, velocity) => ({ pitch, start: 0, duration: 3.8, velocity, mute: false });
  return [note(base - 12, 100), ...chord.tones.map((tone) => note(base + pitchClass(tone - chord.root), 96))];
}
