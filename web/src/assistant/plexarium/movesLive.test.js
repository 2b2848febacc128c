// The moves once against the real Remote Script in the fake Live.
import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../tests/fakes/liveKit/index.js';
import { applyEqMoves } from './eqMoves.js';
import { freeEqBand } from './freeEqBand.js';
import { applyMixMoves } from './mixMoves.js';

const at = fakeLiveSuite('plexarium_moves.json');

const parameters = async (track, device) => Object.fromEntries(
  (await at.cmd('get_device_parameters', { track_index: track, device_index: device })).parameters.map((p) => [p.name, p]),
);
const names = async (track) => (await at.cmd('get_tracks')).tracks[track].devices.map((d) => d.name);

describe('the moves in Live', () => {
  it('sets the EQ bands that read back as set, on an EQ Eight loaded before Plexarium', async () => {
    const move = { region: 'low mids', track: 'pad', band: 3, type: 'bell', hz: 290, q: 1, step_db: -2.5 };
    const lines = [...await applyEqMoves(at.cmd, [move]), ...await applyEqMoves(at.cmd, [move])];
    expect(await names(0)).toEqual(['Operator', 'EQ Eight', 'Plexarium']);
    const band = await parameters(0, 1);
    expect(band['3 Filter On A'].value).toBe(1);
    expect(band['3 Filter Type A'].value).toBe(3);
    expect(band['3 Gain A'].value).toBeCloseTo(-5, 6);
    expect(parseFloat(band['3 Frequency A'].display)).toBeCloseTo(290, -1);
    expect(parseFloat(band['3 Resonance A'].display)).toBeCloseTo(1, 1);
    expect(lines[1]).toMatch(/^Pad: low mids bell 29\d(\.\d+)? Hz -5\.00? dB \(was -2\.5 dB\)$/);
  });

  it('takes a free band on a new EQ Eight with every band off', async () => {
    const free = await freeEqBand(at.cmd, 1);
    expect(free.band).toBe(2);
    expect(await names(1)).toEqual(['Operator', 'EQ Eight', 'EQ Eight', 'Plexarium']);
    const band = await parameters(1, free.device);
    expect([1, 2, 3, 4, 5, 6, 7, 8].map((n) => band[`${n} Filter On A`].value)).toEqual(Array(8).fill(0));
    await at.cmd(free.undo.type, free.undo.params);
    expect(await names(1)).toEqual(['Operator', 'EQ Eight', 'Plexarium']);
  });

  it('puts the mixer back through the undo list', async () => {
    const mixer = async () => {
      const [tracks, routing] = [await at.cmd('get_tracks'), await at.cmd('get_routing')];
      const bass = tracks.tracks[1];
      return { volume: bass.volume, pan: bass.pan, muted: bass.muted, send: routing.tracks[1].sends[0].value, main: tracks.master.volume, eq: bass.devices[1].active };
    };
    const before = await mixer();
    const { undo } = await applyMixMoves(at.cmd, [
      { track_name: 'Bass', volume_db: -12, pan: 0.5, mute: true, send_index: 0, send_db: -6 },
      { track_index: -1, volume_db: -3 },
      { track_index: 1, device_index: 1, device_on: false },
    ]);
    const moved = await mixer();
    expect(moved).toMatchObject({ pan: 0.5, muted: true, eq: false });
    expect(moved.volume).not.toBeCloseTo(before.volume, 3);
    expect(moved.main).not.toBeCloseTo(before.main, 3);
    expect(moved.send).not.toBeCloseTo(before.send, 3);
    for (const action of undo) await at.cmd(action.type, action.params);
    expect(await mixer()).toEqual(before);
  });
});
