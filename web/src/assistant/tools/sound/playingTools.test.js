import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeAddExpression } from './addExpression.js';
import { makeSustainPedal } from './sustainPedal.js';

const STRINGS = 3;
const PIANO = 4;
const KEYS = 5;

const at = fakeLiveSuite('sound_tools.json');
const cmd = (type, params) => at.cmd(type, params);
const addExpression = makeAddExpression({ cmd });
const sustainPedal = makeSustainPedal({ cmd });
const slotOf = async (track, slot) => (await at.live.op('clips')).tracks[track].slots[slot];
const envelopesOf = async (track, clip) => (await at.live.op('envelopes', { track_index: track, clip_index: clip })).envelopes;
const writes = () => at.sent.filter((s) => !s.type.startsWith('get_'));

describe('add_expression on the fake Live', () => {
  it('at amount 0 keeps every velocity, rides Dynamics, and names the hidden controls', async () => {
    const before = (await slotOf(STRINGS, 0)).notes;
    const result = await addExpression.run({ where: { track_index: STRINGS, clip_index: 0 }, amount: 0 });
    expect((await slotOf(STRINGS, 0)).notes).toEqual(before);
    expect(result).toMatchObject({ clip: 'Line', instrument: 'Orchestral Strings', controllers: ['dynamics → Dynamics'], velocities: { min: 70, max: 96 } });
    expect(result.phrases).toEqual([{ start: 0, end: 4, notes: 3 }, { start: 5, end: 8, notes: 3 }]);
    expect(result.not_found).toMatchObject({ roles: ['expression', 'vibrato'], hint: "Orchestral Strings shows Live no parameter for these. In Live, click the plug-in's Configure button and move the control in the plug-in to expose it, then run again." });
    const [dynamics] = await envelopesOf(STRINGS, 0);
    expect(dynamics.parameter).toBe('Dynamics');
    expect(dynamics.points.length).toBeGreaterThan(10);
    expect(dynamics.points.every(([t, v]) => t >= 0 && t <= 8 && v > 0 && v <= 127)).toBe(true);
  });

  it('gives the same velocities for the same seed', async () => {
    const where = { track_index: STRINGS, clip_index: 0 };
    const even = async () => {
      const { notes } = await cmd('get_clip_notes', where);
      await cmd('set_clip_notes', { ...where, notes: notes.map((n) => ({ ...n, velocity: 80 })) });
    };
    const run = async () => {
      await even();
      await addExpression.run({ where, style: 'dramatic', amount: 1, seed: 3, controllers: ['none'] });
      return (await slotOf(STRINGS, 0)).notes.map((n) => n[3]);
    };
    const once = await run();
    expect(new Set(once).size).toBeGreaterThan(1);
    expect(await run()).toEqual(once);
  });

  it('on an arrangement clip with velocities false writes nothing and hands back lanes in song beats', async () => {
    at.sent.length = 0;
    const result = await addExpression.run({ where: { track_index: STRINGS, start: 16 }, velocities: false, controllers: ['dynamics', 'cutoff'] });
    expect(writes()).toEqual([]);
    expect(result.velocities).toBeUndefined();
    expect(result.note).toMatch(/^An arrangement clip keeps no envelopes Tessiva can write/);
    const [lane] = result.arrangement_lanes;
    expect(lane).toMatchObject({ device_index: 0 });
    expect(lane.points[0].time).toBe(16);
    expect(lane.points.every((p) => p.time >= 16 && p.time <= 24.25)).toBe(true);
    expect(result.not_found.roles).toEqual(['cutoff']);
  });

  it('refuses a clip without notes', async () => {
    await cmd('create_midi_clip', { track_index: STRINGS, clip_index: 2, name: 'Empty', length: 4, notes: [] });
    await expect(addExpression.run({ where: { track_index: STRINGS, clip_index: 2 } })).rejects.toThrow('Empty has no notes');
  });
});

describe('sustain_pedal on the fake Live', () => {
  it('pedals four whole-note chords on the piano\'s Sustain Pedal', async () => {
    const result = await sustainPedal.run({ where: { track_index: PIANO, clip_index: 0 } });
    expect(result).toEqual({ clip: 'Chords', method: 'parameter', parameter: 'Grand Piano: Sustain Pedal', changes: [0, 4, 8, 12] });
    const [pedal] = await envelopesOf(PIANO, 0);
    expect(pedal.parameter).toBe('Sustain Pedal');
    expect(pedal.points.filter(([, v]) => v === 0).map(([t]) => t)).toEqual([0, 4, 8, 12, 16]);
    expect(Math.max(...pedal.points.map(([, v]) => v))).toBe(127);
  });

  it('keeps the first of two changes a quarter beat apart', async () => {
    expect((await sustainPedal.run({ where: { track_index: PIANO, clip_index: 1 }, method: 'parameter' })).changes).toEqual([0, 2]);
  });

  it('bakes the pedal into the notes of a synth with Sustain, Attack and Release', async () => {
    const result = await sustainPedal.run({ where: { track_index: KEYS, clip_index: 0 }, mode: 'chords' });
    expect(result).toEqual({ clip: 'Stabs', method: 'notes', note: 'Keys Synth has no pedal parameter Live can see, so each note now holds to the next pedal change.', changes: [0, 4] });
    expect((await slotOf(KEYS, 0)).notes.map((n) => n[2])).toEqual([3.98, 3.98, 3.98, 3.98]);
  });

  it('refuses method parameter without one, before it writes', async () => {
    at.sent.length = 0;
    await expect(sustainPedal.run({ where: { track_index: KEYS, clip_index: 0 }, method: 'parameter' }))
      .rejects.toThrow('Keys Synth shows Live no sustain pedal parameter. Click Configure on the plug-in in Live and press its pedal control, or use method notes.');
    expect(writes()).toEqual([]);
  });

  it('hands an arrangement clip its pedal lane in song beats', async () => {
    const result = await sustainPedal.run({ where: { track_index: PIANO, start: 4 }, method: 'parameter' });
    expect(result.changes).toEqual([0, 4]);
    expect(result.arrangement_lanes[0].points.filter((p) => p.value === 0).map((p) => p.time)).toEqual([4, 8, 12]);
  });
});
