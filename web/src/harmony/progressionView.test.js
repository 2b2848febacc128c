import { describe, expect, it } from 'vitest';
import { emptyKeyState } from '../bridge/spectrum.js';
import { makeChord } from '../music/chordQualities.js';
import { progressions, progressionsFor } from '../music/progressions.js';
import { scaleById } from '../music/scales.js';
import { detectedKey, detectedLabel, differsFrom } from './detectedKey.js';
import { chordHearNotes, currentProgression, customProgression, filterProgressions, renderCurrent } from './progressionView.js';
import { workingKeyLabel } from './workingKey.js';

const major = scaleById('major');
const minor = scaleById('minor');
const settings = { key: 0, scale: major, variation: 'original', beats: 4, bass: true, feel: 0.35, octave: 0 };
const pop1 = progressions[0];

describe('the current progression', () => {
  it.each([
    ['yours while it has chords', { yours: ['I', 'IV'], chosen: 'pop2', scale: major, style: 'all' }, 'custom'],
    ['the chosen one of the list', { yours: [], chosen: 'pop3', scale: major, style: 'all' }, 'pop3'],
    ['the first when the chosen one is not for the scale', { yours: [], chosen: 'pop3', scale: minor, style: 'all' }, 'house1'],
    ["the style's first when none is chosen", { yours: [], chosen: null, scale: minor, style: 'baroque' }, 'bar2'],
  ])('is %s', (_, state, id) => {
    expect(currentProgression(state).id).toBe(id);
  });

  it('is yours as a record of its own', () => {
    expect(customProgression(['I'])).toEqual({ id: 'custom', name: 'Your progression', style: 'custom', mode: 'any', hint: 'Built from the chord grid.', chords: ['I'] });
  });
});

describe('rendering the current progression', () => {
  it('names a variation and rewrites the chords with it', () => {
    const render = renderCurrent(pop1, { ...settings, variation: 'sevenths' });
    expect(render.name).toBe('Four chords (7ths)');
    expect(render.chords.map((c) => c.name)).toEqual(['Cmaj7', 'G7', 'Am7', 'Fmaj7']);
    expect(renderCurrent(pop1, settings).name).toBe('Four chords');
  });

  it('pushes the changes an eighth early after rendering', () => {
    const pushed = renderCurrent(pop1, { ...settings, variation: 'pushed' });
    expect(pushed.name).toBe('Four chords (pushed)');
    expect(pushed.voicings.map((v) => v.start)).toEqual([0, 3.5, 7.5, 11.5]);
    expect(pushed.chords.map((c) => c.name)).toEqual(['C', 'G', 'Am', 'F']);
  });

  it('moves every note by the octave, within MIDI, and keeps the voicings of the chord lane', () => {
    const plain = renderCurrent(pop1, settings);
    const up = renderCurrent(pop1, { ...settings, octave: 1 });
    expect(up.notes.map((n) => n.pitch)).toEqual(plain.notes.map((n) => n.pitch + 12));
    expect(up.voicings).toEqual(plain.voicings);
    const high = renderCurrent(pop1, { ...settings, key: 11, octave: 1 });
    high.notes.forEach((n) => expect(n.pitch).toBeLessThanOrEqual(127));
  });

  it('is none without a progression or without a chord that parses in the scale', () => {
    expect(renderCurrent(null, settings)).toBeNull();
    expect(renderCurrent(customProgression(['6']), { ...settings, scale: scaleById('majorPentatonic') })).toBeNull();
  });
});

describe('filtering the list', () => {
  const filter = (patch) => filterProgressions({ scale: major, key: 0, style: 'all', onlyInKey: false, search: '', flats: false, ...patch });
  const ids = (result) => result.shown.map((p) => p.id);

  it('counts the total while no filter is on, shown and total while one is', () => {
    const total = progressionsFor(major).length;
    expect(filter({}).count).toBe(String(total));
    expect(filter({ style: 'pop' }).count).toBe(`${total}/${total}`);
    expect(ids(filter({ style: 'jazz' })).slice(0, 4)).toEqual(['jazz1', 'jazz3', 'jazz4', 'pop1']);
  });

  it('keeps with "In key" only rows whose every chord is in the scale: Harmonic minor hides a bVII', () => {
    const shown = ids(filter({ scale: scaleById('harmonicMinor'), key: 9, onlyInKey: true }));
    expect(shown).toContain('trap2'); // i iv V i
    expect(shown).not.toContain('techno1'); // i bVII
    expect(shown).not.toContain('trap1'); // i bVI bVII i
  });

  it.each([
    ['a name', '  FOUR ', ['pop1']],
    ['a raw symbol', '#iv°7', ['gos1']],
    ['for what no row holds', 'bIImaj', []],
    ['a style', 'galant', ['gal1', 'gal2', 'gal3', 'gal4']],
    ['a hint', 'church', ['gos1']],
    ['a chord name shown with flats', 'ab', ['pop1', 'pop2', 'pop3', 'pop4']],
  ])('searches %s', (_, search, expected) => {
    const result = filter({ key: 3, flats: true, search });
    expect(ids(result).slice(0, expected.length)).toEqual(expected);
    if (expected.length === 0) expect(result.shown).toEqual([]);
  });

  it('lists the major-mode rows for Minor pentatonic, whose label still reads as a minor key', () => {
    const pentatonic = scaleById('minorPentatonic');
    expect(ids(filter({ scale: pentatonic }))[0]).toBe('pop1');
    expect(workingKeyLabel({ key: 9, scaleId: 'minorPentatonic' })).toBe('A minor pentatonic');
  });
});

describe('hearing one chord', () => {
  it.each([
    ['C', makeChord(0, 'maj', 1, 'I'), [48, 60, 64, 67]],
    ['Am', makeChord(9, 'min', 6, 'vi'), [45, 57, 60, 64]],
    ['G7', makeChord(7, 'dom7', 5, 'V7'), [43, 55, 59, 62, 65]],
    ['F#', makeChord(6, 'maj', 0, '#IV'), [54, 66, 70, 73]],
  ])('sounds %s from the octave above G, over its bass', (_, chord, pitches) => {
    const notes = chordHearNotes(chord);
    expect(notes.map((n) => n.pitch)).toEqual(pitches);
    expect(notes.map((n) => n.velocity)).toEqual([100, ...pitches.slice(1).map(() => 96)]);
    notes.forEach((n) => expect([n.start, n.duration]).toEqual([0, 3.8]));
  });
});

describe('the detected key', () => {
  const clip = (pitches, name = 'Keys') => ({ name, notes: pitches.map((pitch) => ({ pitch })) });
  it.each([
    ['a heard result', { valid: true, index: 21, runnerUp: 0 }, clip([60, 64, 67]), { key: 9, scaleId: 'minor', source: 'heard' }],
    ['a result while capturing, over a clip', { valid: true, capturing: true, index: 21, runnerUp: 0 }, clip([57, 60, 64, 57]), { key: 9, scaleId: 'minor', source: 'from "Keys"' }],
    ['a clip of E major notes', {}, clip([64, 68, 71, 66]), { key: 4, scaleId: 'major', source: 'from "Keys"' }],
    ['a clip of two notes', {}, clip([60, 64]), null],
    ['no clip', {}, null, null],
  ])('from %s', (_, key, target, expected) => {
    expect(detectedKey({ ...emptyKeyState, ...key }, target)).toEqual(expected);
  });

  it('is offered only when it differs, named as keys are', () => {
    const heard = { key: 10, scaleId: 'minor', source: 'heard' };
    expect(differsFrom(heard, { key: 10, scaleId: 'minor' })).toBe(false);
    expect(differsFrom(heard, { key: 10, scaleId: 'dorian' })).toBe(true);
    expect(differsFrom(null, { key: 10, scaleId: 'minor' })).toBe(false);
    expect(detectedLabel(heard)).toBe('Bb natural minor');
    expect(detectedLabel({ key: 6, scaleId: 'major' })).toBe('F# major');
  });
});
