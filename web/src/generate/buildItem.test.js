import { describe, expect, it } from 'vitest';
import { renderProgression } from '../music/renderProgression.js';
import { scaleById } from '../music/scales.js';
import {
  chordSegments, defaultLoop, generateArp, generateBass, generateBreak, generateFill, generateHats, generateLead, gmDrumNotes,
  matchDrumPads, ornamentMelody, rampPoints, segmentsFromVoicings,
} from '../music/generators/index.js';
import { buildGenerateItem, chordSource } from './buildItem.js';
import { defaultSettings } from './generatorOptions.js';

const note = (pitch, start, duration, velocity = 96) => ({ pitch, start, duration, velocity, mute: false });
const A_MINOR = { root: 9, steps: scaleById('minor').steps, name: 'A minor' };
const D_DORIAN = { root: 2, steps: scaleById('dorian').steps, name: 'D dorian' };
const CHORDS = [note(57, 0, 4), note(60, 0, 4), note(64, 0, 4), note(53, 4, 2), note(57, 4, 2), note(60, 4, 2)];
const MELODY = [note(69, 0, 2), note(72, 2, 1), note(71, 3, 3)];
const progression = { name: 'Sad loop', render: renderProgression({ chords: ['i', 'VI', 'III', 'VII'] }, 9, scaleById('minor'), 2) };

const inputs = (extra = {}) => ({ source: null, progression: null, held: [57, 60, 64], scale: A_MINOR, beatsPerBar: 4, kit: gmDrumNotes, parameters: [], ...extra });
const withSettings = (patch) => {
  const s = structuredClone(defaultSettings);
  for (const [group, value] of Object.entries(patch)) s[group] = typeof value === 'object' ? { ...s[group], ...value } : value;
  return s;
};
const build = (kind, patch = {}, extra = {}) => buildGenerateItem(kind, withSettings(patch), inputs(extra));
const ARP_DEFAULTS = { mode: 'up', rate: 0.25, octaves: 1, gate: 0.8, swing: 0, accent: 0.3, feel: 0.3, seed: 1 };

describe('the Arp item', () => {
  it('follows the source clip over its own length, the progression, else the held chord for the bars chosen', () => {
    const fromClip = build('arp', {}, { source: { notes: CHORDS, name: 'Chords' }, progression });
    expect(fromClip).toEqual({ name: 'Arp Up 1/16', length: 6, notes: generateArp(CHORDS, { ...ARP_DEFAULTS, length: 6 }, []) });

    const fromHarmony = build('arp', { arp: { mode: 'harp', rate: 1 / 3 } }, { progression });
    const voiced = progression.render.voicings.flatMap((v) => v.pitches.map((p) => note(p, v.start, v.duration)));
    expect(fromHarmony.name).toBe('Arp Harp ripple 1/8T');
    expect(fromHarmony.length).toBe(8);
    expect(fromHarmony.notes).toEqual(generateArp(voiced, { ...ARP_DEFAULTS, mode: 'harp', rate: 1 / 3, length: 8 }, []));

    // A 6/8 bar is three quarter notes long.
    const held = build('arp', { arp: { bars: 2 } }, { beatsPerBar: 3 });
    expect(held.length).toBe(6);
    expect(held.notes).toEqual(generateArp([], { ...ARP_DEFAULTS, length: 6 }, [57, 60, 64]));
    expect(build('arp', {}, { held: [] }).notes).toEqual([]);
  });

  it('takes an empty clip as no clip', () => {
    expect(build('arp', {}, { source: { notes: [], name: 'Empty' }, progression }).length).toBe(8);
  });
});

describe('the melodic items over a source clip', () => {
  // A 4-bar chord clip from Harmony: its last chord stops a little short of the loop's end.
  const loop = [0, 4, 8, 12].flatMap((t) => [57, 60, 64].map((p) => note(p, t, t === 12 ? 3.92 : 4)));
  it.each([
    ['arp', 16, 16], ['lead', 16, 16], ['bass', 16, 16], ['ornament', 16, 16],
    ['arp', 2, 4], ['bass', undefined, 15.92],
  ])('%s over a clip of length %s lasts %s beats', (kind, length, expected) => {
    const item = build(kind, {}, { source: { notes: loop, name: 'Chords', length } });
    expect(item.length).toBe(expected);
    expect(item.notes.every((n) => n.start + n.duration <= expected + 1e-9)).toBe(true);
  });
});

describe('the Lead and Bass items', () => {
  it('play over the default loop of the working key without a clip or progression', () => {
    const { segments, length } = chordSource(inputs({ scale: D_DORIAN }), 4);
    expect(length).toBe(16);
    expect(segments).toEqual(defaultLoop(2, D_DORIAN.steps, 4, 4));
    const lead = build('lead', {}, { scale: D_DORIAN });
    expect(lead).toEqual({
      name: 'Lead descending',
      length: 16,
      notes: generateLead(segments, {
        pattern: 'descend', rhythm: 'pattern', centre: 72, gate: 0.85, double: 'none', feel: 0.3, seed: 1, beatsPerBar: 4, length: 16, root: 2, scale: D_DORIAN.steps,
      }),
    });
  });

  it('follow the clip chords over their end, else the progression over its length', () => {
    expect(chordSource(inputs({ source: { notes: CHORDS, name: 'c' }, progression }), 4))
      .toEqual({ segments: chordSegments(CHORDS), length: 6 });
    expect(chordSource(inputs({ progression }), 4)).toEqual({ segments: segmentsFromVoicings(progression.render.voicings), length: 8 });
    const bass = build('bass', { bass: { pattern: 'rootfifth', register: 34 }, lines: { seed: 5 }, feel: 0.5 }, { progression });
    expect(bass.name).toBe('Bass root & fifth');
    expect(bass.notes).toEqual(generateBass(segmentsFromVoicings(progression.render.voicings), {
      pattern: 'rootfifth', centre: 34, gate: 0.85, feel: 0.5, seed: 5, beatsPerBar: 4, length: 8, root: 9, scale: A_MINOR.steps,
    }));
  });
});

describe('Lead and Bass over a clip that holds no chords', () => {
  // The arp just written from Harmony's progression: the target is now its clip.
  const arpClip = generateArp(progression.render.voicings.flatMap((v) => v.pitches.map((p) => note(p, v.start, v.duration))), { ...ARP_DEFAULTS, length: 8 }, []);
  const overProgression = segmentsFromVoicings(progression.render.voicings);
  it.each([
    ['an arp clip, with a progression', arpClip, progression, overProgression, 8],
    ['a melody, with a progression', MELODY, progression, overProgression, 8],
    ['a melody, without one', MELODY, null, defaultLoop(9, A_MINOR.steps, 4, 4), 16],
    ['a chord clip', CHORDS, progression, chordSegments(CHORDS), 6],
  ])('%s: the bass follows the chords held', (_, notes, prog, segments, length) => {
    const source = { notes, name: 'Clip', length: notes === CHORDS ? 6 : 8 };
    expect(chordSource(inputs({ source, progression: prog }), 4)).toEqual({ segments, length });
    const bass = build('bass', {}, { source, progression: prog });
    expect(bass.notes).toEqual(generateBass(segments, {
      pattern: 'root', centre: 41, gate: 0.85, feel: 0.3, seed: 1, beatsPerBar: 4, length, root: 9, scale: A_MINOR.steps,
    }));
    // "Root" strikes each chord and each bar again, not every arp note.
    expect(bass.notes.length).toBeLessThanOrEqual(8);
  });
});

describe('the Ornament item', () => {
  it('needs a source clip, and is named after it', () => {
    expect(build('ornament', {}, { beatsPerBar: 3 })).toEqual({ name: 'Ornament', length: 3, notes: [], count: 0 });
    const item = build('ornament', { ornament: { kind: 'turn' } }, { source: { notes: MELODY, name: 'Hook' } });
    const expected = ornamentMelody(MELODY, { kind: 'turn', rate: 0.125, amount: 0.6, seed: 3, root: 9, scale: A_MINOR.steps, length: 6 });
    expect(item).toEqual({ name: 'Hook turn', length: 6, notes: expected.notes, count: expected.count });
    expect(build('ornament', {}, { source: { notes: MELODY, name: '' } }).name).toBe('Clip trill');
  });
});

describe('the octave and "In key" of the melodic items', () => {
  it('moves the notes by octaves within MIDI and snaps them to the working key', () => {
    const high = [note(120, 0, 4), note(61, 0, 4)];
    const up = build('arp', { shift: { octave: 1 }, arp: { octaves: 0, mode: 'up' } }, { held: [], source: { notes: high, name: 'x' } });
    expect([...new Set(up.notes.map((n) => n.pitch))].sort()).toEqual([127, 73]);
    const snapped = build('arp', { shift: { inKey: true }, arp: { octaves: 0 } }, { source: { notes: [note(61, 0, 4)], name: 'x' } });
    expect(new Set(snapped.notes.map((n) => n.pitch))).toEqual(new Set([60]));
    // Drums keep their notes whatever the melodic shift says.
    expect(build('hats', { shift: { octave: 1 } }).notes).toEqual(build('hats').notes);
  });
});

describe('the drum items', () => {
  const kit = matchDrumPads([{ note: 36, name: 'Kick' }, { note: 37, name: 'Snare' }, { note: 44, name: 'Hat Closed' }, { note: 45, name: 'Hat Open' }]);

  it('write hats over bars of the signature with the pads of the kit', () => {
    const item = build('hats', { hats: { style: 'offbeat', bars: 1 }, drums: { seed: 9 } }, { kit, beatsPerBar: 3 });
    expect(item).toEqual({
      name: 'Hats offbeat',
      length: 3,
      notes: generateHats(kit, { bars: 1, beatsPerBar: 3, seed: 9, swing: 0.3, movement: 0.5, style: 'offbeat', openEvery: 4 }),
    });
    expect(new Set(item.notes.map((n) => n.pitch))).toEqual(new Set([44]));
  });

  it.each([
    [0.25, true, 4, 'Fill 0.25 bar', 1, 2],
    [0.5, false, 4, 'Fill 0.5 bar', 2, 2],
    [2, true, 4, 'Fill 2 bars', 8, 9],
    // A fill plays two 4/4 bars at the most: in 5/4 or 6/4 the item ends with it.
    [2, true, 5, 'Fill 2 bars', 10, 9],
    [2, false, 6, 'Fill 2 bars', 12, 8],
  ])('writes a fill of %s bar (crash out %s, %i beats a bar) named %s: %i beats asked, %i in all', (bars, crashOut, beatsPerBar, name, beats, length) => {
    const item = build('fill', { fill: { bars, crashOut } }, { kit, beatsPerBar });
    expect(item).toEqual({ name, length, notes: generateFill(kit, { length: beats, intensity: 0.7, style: 'mixed', crashOut, seed: 7 }) });
  });

  it('writes a break that lasts a beat past its bars for the fill to land', () => {
    expect(build('break', { break: { bars: 1, keep: 'kick', reentry: 4 } }, { kit })).toEqual({
      name: 'Break 1 bars', length: 5, notes: generateBreak({ bars: 1, beatsPerBar: 4, keep: 'kick', reentryFill: 4, kit, seed: 7 }),
    });
  });
});

describe('the Riser and Smooth items', () => {
  it('writes the riser note, and its Frequency sweep in display units when a device is chosen', () => {
    const plain = build('riser');
    expect(plain).toEqual({ name: 'Riser 4 bars', length: 16, notes: [note(60, 0, 16, 110)] });
    const swept = build('riser', { riser: { device: 1, bars: 2, pitch: 48 } });
    expect(swept.ramps).toEqual([{ device: 1, ramp: { parameter: 'Frequency', points: rampPoints(200, 16000, 8, 2) }, display: true }]);
    expect(swept.notes).toEqual([note(48, 0, 8, 110)]);
  });

  const parameters = [{ name: 'Filter Freq', min: 20, max: 135 }];
  const values = (item) => item.ramps[0].ramp.points.map(([t, v]) => [t, +v.toFixed(6)]);

  it("maps the sliders onto a listed parameter's range, and takes them as they are for a typed name", () => {
    const listed = build('smooth', { smooth: { device: 0, parameter: 'Filter Freq', before: 2, after: 6 } }, { parameters });
    expect(listed).toMatchObject({ name: 'Smooth Filter Freq', length: 8, notes: [] });
    expect(listed.ramps[0].device).toBe(0);
    expect(listed.ramps[0].display).toBe(false);
    expect(values(listed)[0]).toEqual([0, 43]);
    expect(values(listed)[4]).toEqual([4, 77.5]);
    expect(values(listed)[8]).toEqual([8, 112]);

    const typed = build('smooth', { smooth: { device: 2, parameter: 'Resonance' } }, { parameters });
    expect(values(typed)[0]).toEqual([0, 0.2]);
    expect(values(typed)[8]).toEqual([8, 0.8]);
  });

  it('has nothing to write without a device', () => {
    expect(build('smooth')).toEqual({ name: 'Smooth Frequency', length: 8, notes: [], ramps: [] });
  });
});
