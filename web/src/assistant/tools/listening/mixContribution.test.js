import { describe, expect, it } from 'vitest';
import { contextOf } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { INSTANCES, TRACKS, hump, setWorld } from './fixtureSet.js';
import { makeMixContribution } from './mixContribution.js';

const run = async (w, input = {}) => makeMixContribution(contextOf(w)).run(input);
const masterOn = (w) => w.set.master.devices.map((d) => d.active);

describe('mix_contribution', () => {
  it('measures each playing top-level group and return, leaving a muted group muted and listed', async () => {
    const tracks = TRACKS();
    tracks[5].muted = true; // Music
    const w = setWorld({ tracks });
    await w.clock.sleep(300);
    const before = w.state();
    const out = await run(w, { seconds: 4 });
    expect(out.not_playing).toEqual(['Music']);
    expect(out.parts.map((p) => p.part)).toEqual(['Drums', 'Bass', 'A-Reverb']);
    expect(out.parts.find((p) => p.part === 'Bass').adds).toContain('kick-bass');
    expect(out.master_bypassed_while_measuring).toEqual(['Glue Compressor', 'Limiter']);
    expect(out.repeat_spread_db).toBe(0);
    expect(out).not.toHaveProperty('warning');
    expect(out.low_mids).toMatch(/^Most low-mid \(150-400 Hz\) weight: Bass \+\d+(\.\d)? dB/);
    expect(w.state()).toBe(before);
    // Main's devices off while measuring, then on again; the mutes are exactly the playing parts'.
    expect(w.sent('set_device_enabled')).toEqual([
      { track_index: -1, device_index: 0, enabled: false }, { track_index: -1, device_index: 2, enabled: false },
      { track_index: -1, device_index: 2, enabled: true }, { track_index: -1, device_index: 0, enabled: true },
    ]);
    expect(w.sent('set_track_mute')).toEqual([
      { track_index: 0, mute: true }, { track_index: 0, mute: false }, { track_index: 3, mute: true }, { track_index: 3, mute: false },
      { return_index: 0, mute: true }, { return_index: 0, mute: false },
    ]);
    const names = w.exchange.calls.filter((c) => c.action === 'write' && c.folder === 'requests').map((c) => JSON.parse(c.text).name);
    expect(names).toEqual(['Tessiva contribution: full', 'Tessiva contribution: without Drums', 'Tessiva contribution: without Bass',
      'Tessiva contribution: without A-Reverb', 'Tessiva contribution: full again']);
    expect(w.exchange.folders.snapshots.size).toBe(0);
  });

  it('warns when two identical passes differ, and keeps Main as it is with keep_master', async () => {
    const instances = INSTANCES();
    instances[2] = { ...instances[2], db: -10, tilt: (hz, s) => hump(300, 3000)(hz) - (s > 20 ? 12 : 0) };
    const w = setWorld({ instances });
    await w.clock.sleep(300);
    const out = await run(w, { seconds: 4, keep_master: true, parts: ['music', 'drums'] });
    expect(out.parts.map((p) => p.part)).toEqual(['Drums', 'Music']);
    expect(out.repeat_spread_db).toBeGreaterThan(1.5);
    expect(out.warning).toBe('Two identical passes differ by more than 1.5 dB in some band: the section changes within a capture (give seconds a whole number of phrases, or loop-brace one) and small contributions there are not reported.');
    expect(out).not.toHaveProperty('master_bypassed_while_measuring');
    expect(w.sent('set_device_enabled')).toEqual([]);
  });

  it.each([
    [{ parts: ['Vocals', 'Choir'] }, 'No parts to test called Vocals, Choir.'],
    [{}, 'No parts to test.'],
  ])('with %j says %s', async (input, error) => {
    const w = setWorld({ tracks: [{ name: 'Keys' }, { name: 'chains', is_group: true }], returns: [] });
    await w.clock.sleep(300);
    await expect(run(w, input)).rejects.toThrow(error);
    expect(w.sent('set_device_enabled')).toEqual([]);
  });

  it.each([
    ['a part\'s mute', 'set_track_mute', 3, /^Live refused$/],
    ['a capture\'s unmute, and its put-back too', 'set_track_mute', 2, null],
    ['a master device switch', 'set_device_enabled', 2, /^Live refused$/],
    ['the meters', 'get_all_meters', 4, /^Live refused$/],
  ])('a refused command mid-way (%s) leaves the set as it was', async (_, type, nth, error) => {
    const w = setWorld();
    await w.clock.sleep(300);
    const before = w.state();
    w.failNext(type, nth);
    if (error) {
      await expect(run(w, { seconds: 3 })).rejects.toThrow(error);
      expect(w.state()).toBe(before);
    } else {
      // the unmute fails once; the put-back at the end tries it again and succeeds
      await expect(run(w, { seconds: 3 })).rejects.toThrow('Live refused');
      expect(w.state()).toBe(before);
    }
    expect(masterOn(w)).toEqual([true, true, true, true, true, true]);
    expect(w.set.session.is_playing).toBe(true);
  });

  it('says which part stayed muted when the put-back fails too', async () => {
    const w = setWorld();
    await w.clock.sleep(300);
    const mutes = [];
    const send = w.live.send;
    w.live.send = async (type, params) => {
      if (type === 'set_track_mute' && params.mute === false && params.track_index === 0) { mutes.push(params); return { ok: false, error: 'Live refused', result: null }; }
      return send(type, params);
    };
    const tool = makeMixContribution({ ...contextOf(w), cmd: (await import('../framework/assistantCommand.js')).makeAssistantCommand((t, p) => w.live.send(t, p)) });
    await expect(tool.run({ seconds: 3 })).rejects.toThrow('Live refused (and Tessiva could not put back the mute of Drums (Live refused))');
    expect(mutes).toHaveLength(2);
    expect(masterOn(w)).toEqual([true, true, true, true, true, true]);
  });

  it('stops only playback it started, with play_from_bar', async () => {
    const w = setWorld({ session: { is_playing: false } });
    await w.clock.sleep(300);
    await run(w, { seconds: 3, play_from_bar: 9 });
    expect(w.sent('play_from')).toEqual([{ beats: 32 }]);
    expect(w.set.session.is_playing).toBe(false);
  });
});
