import { describe, expect, it } from 'vitest';
import { contextOf } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { makeDuckCheck } from './duckCheck.js';
import { compressor, INSTANCES, TRACKS, plugin, setWorld } from './fixtureSet.js';

const run = async (w, input = {}) => makeDuckCheck(contextOf(w)).run(input);
const NO_DUCK = 'no measurable ducking on Drums: keyed to something else or nothing, or it plays between the hits (an offbeat bass the ducker has already let go of)';

async function world(options) {
  const w = setWorld(options);
  await w.clock.sleep(300);
  return w;
}

describe('duck_check', () => {
  it('silences a group key through the members that play, measures each sidechained group, and restores exactly those', async () => {
    const tracks = TRACKS();
    tracks.push({ name: 'Ride', group: 'Hats' }, { name: 'Clap', group: 'Drums', muted: true });
    tracks[2].is_group = true; // Hats, a muted group inside Drums
    const w = await world({ tracks });
    const before = w.state();
    const out = await run(w, { key: 'drums' });
    expect(out).toEqual({
      key: 'Drums',
      seconds_each: 4,
      results: [
        { track: 'Bass', gain_reduction_db: 3, verdict: 'ducks on Drums: 3 dB louder when Drums stops' },
        { track: 'Music', gain_reduction_db: 0, verdict: NO_DUCK },
      ],
    });
    expect(w.sent('set_track_mute')).toEqual([
      { track_index: 1, mute: true }, { track_index: 10, mute: true }, { track_index: 10, mute: false }, { track_index: 1, mute: false },
    ]);
    expect(w.state()).toBe(before);
    expect(w.slept.filter((ms) => ms !== 250)).toEqual([300, 1200, 600]);
  });

  it('switches off a plain key track\'s first active device, and clamps seconds', async () => {
    const tracks = TRACKS();
    tracks[1].devices = [{ ...plugin('Old Kick'), active: false }, plugin('Kick 2', 'OriginalSimpler')];
    const instances = INSTANCES();
    instances[1].ducks = { key: 'Kick', db: 2 };
    const w = await world({ tracks, instances });
    const out = await run(w, { seconds: 90, tracks: ['Bass'] });
    expect(out.key).toBe('Kick');
    expect(out.seconds_each).toBe(20);
    expect(out.results).toEqual([{ track: 'Bass', gain_reduction_db: 2, verdict: 'ducks on Kick: 2 dB louder when Kick stops' }]);
    expect(w.sent('set_device_enabled')).toEqual([{ track_index: 1, device_index: 1, enabled: false }, { track_index: 1, device_index: 1, enabled: true }]);
  });

  it('reads a silent group as not playing here, and lists groups with no instance', async () => {
    const tracks = TRACKS();
    tracks[5].muted = true;
    tracks.push({ name: 'Vox', devices: [compressor(true)] });
    const w = await world({ tracks });
    const out = await run(w, { key: 'Drums' });
    expect(out.results).toContainEqual({ track: 'Music', verdict: 'not playing here' });
    expect(out).toMatchObject({ not_measured: ['Vox'], note: 'No Plexarium named after these groups.' });
  });

  it.each([
    ['no kick', { tracks: [{ name: 'Pad' }] }, {}, 'No key track (name it with key).'],
    ['a missing key', {}, { key: 'Snare' }, 'No key track called Snare.'],
    ['no sidechain', { tracks: [{ name: 'Kick' }, { name: 'Bass', devices: [compressor(false)] }, { name: 'Pad', devices: [{ ...compressor(true), active: false }] }] }, {}, 'No sidechained compressor is switched on (name the tracks to test with tracks).'],
    ['none measured', {}, { tracks: ['Strings', 'Kick'] }, 'duck_check reads the Plexarium on each group, named after it; none found for Strings.'],
  ])('fails with %s', async (_, options, input, error) => {
    const w = await world(options);
    await expect(run(w, input)).rejects.toThrow(error);
    expect(w.sent('set_track_mute')).toEqual([]);
  });

  it.each([
    ['the second member\'s mute', 'set_track_mute', 2, { key: 'Drums' }],
    ['an un-mute, tried again at the end', 'set_track_mute', 3, { key: 'Drums' }],
    ['the key device switch', 'set_device_enabled', 1, { key: 'Kick' }],
  ])('a refused command mid-way (%s) leaves the set as it was', async (_, type, nth, input) => {
    const tracks = TRACKS();
    tracks.push({ name: 'Tom', group: 'Drums' });
    const w = await world({ tracks, session: { is_playing: false } });
    const before = w.state();
    w.failNext(type, nth);
    await expect(run(w, { ...input, play_from_bar: 1 })).rejects.toThrow(/^Live refused$/);
    expect(w.state()).toBe(before);
    expect(w.set.session.is_playing).toBe(false);
  });
});
