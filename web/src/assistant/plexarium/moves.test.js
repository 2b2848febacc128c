import { describe, expect, it } from 'vitest';
import { makeAssistantCommand } from '../tools/framework/assistantCommand.js';
import { applyEqMoves } from './eqMoves.js';
import { freeEqBand } from './freeEqBand.js';
import { applyMixMoves } from './mixMoves.js';
import { device, eq, movesSet } from './movesSet.js';
import { NO_MOVE } from './texts.js';

const move = { region: 'low mids', track: 'pad', band: 3, type: 'bell', hz: 290, q: 1, step_db: -2.5 };
const param = (d, name) => d.parameters.find((p) => p.name === name)?.value;

describe('applyEqMoves', () => {
  it('adds each step to the band, within -6 to +3 dB, on the EQ in front of the sibling', async () => {
    const tracks = [{ name: 'Pad', devices: [device('Wavetable', 'InstrumentVector'), eq(), device('Plexarium'), eq('EQ Eight After')] }];
    const live = movesSet(tracks);
    const cmd = makeAssistantCommand(live.send);
    const lines = [];
    for (let n = 0; n < 3; n += 1) lines.push(...(await applyEqMoves(cmd, [move])));
    expect(lines).toEqual([
      'Pad: low mids bell 290 Hz -2.5 dB (was 0.0 dB)',
      'Pad: low mids bell 290 Hz -5.0 dB (was -2.5 dB)',
      'Pad: low mids bell 290 Hz -6.0 dB (was -5.0 dB)',
    ]);
    const [, used, , after] = tracks[0].devices;
    expect(param(used, '3 Gain A')).toBe(-6);
    expect(param(used, '3 Resonance A')).toBe(1);
    expect(param(after, '3 Gain A')).toBe(0);
  });

  it('counts a band that is off as 0 dB, and sets Q by the name the device lists', async () => {
    const q = eq('EQ Eight', { q: 'Q' });
    q.parameters.find((p) => p.name === '5 Filter On A').value = 0;
    q.parameters.find((p) => p.name === '5 Gain A').value = 4;
    const live = movesSet([{ name: 'Lead', devices: [q] }]);
    const lines = await applyEqMoves(makeAssistantCommand(live.send), [{ ...move, track: 'Lead', region: 'presence', band: 5, hz: 3900, q: 0.9, step_db: 2 }]);
    expect(lines).toEqual(['Lead: presence bell 3900 Hz 2.0 dB (was 0.0 dB)']);
    expect(param(q, '5 Q A')).toBe(0.9);
    expect(param(q, '5 Filter On A')).toBe(1);
  });

  it('loads an EQ Eight and moves it before the sibling, and names a missing track in its line', async () => {
    const tracks = [{ name: 'Pad', devices: [device('Plexarium')] }];
    const live = movesSet(tracks);
    const lines = await applyEqMoves(makeAssistantCommand(live.send), [{ ...move, track: 'Vocal' }, { ...move, type: 'high_shelf', band: 6 }]);
    expect(lines).toEqual([
      'low mids: no track called Vocal (name the Plexarium instance after its track)',
      'Pad: low mids high shelf 290 Hz -2.5 dB (was 0.0 dB)',
    ]);
    expect(tracks[0].devices.map((d) => d.name)).toEqual(['EQ Eight', 'Plexarium']);
    expect(param(tracks[0].devices[0], '6 Filter Type A')).toBe(5);
    expect(live.calls.find((c) => c.type === 'move_device').params).toEqual({ track_index: 0, device_index: 1, to_track_index: 0, to_index: 0 });
  });
});

describe('applyMixMoves', () => {
  const set = () => movesSet([
    { name: 'Bass', volume: 0.7, pan: -0.2, devices: [device('Saturator', 'Saturator', { active: false, parameters: [{ name: 'Drive', value: 3, min: 0, max: 24 }] })], sends: [{ index: 0, name: 'A-Reverb', value: 0.25 }] },
    { name: 'bass', devices: [] },
    { name: 'Pad', muted: true, devices: [] },
  ], { returns: [{ name: 'A-Reverb', volume: 0.6, devices: [] }], master: { name: 'Main', volume: 0.85, devices: [] } });

  it.each([
    ['a track by name', { track_name: 'Bass', volume_db: -3 }, [['set_track_volume', { track_index: 0, db: -3 }]], [['set_track_volume', { track_index: 0, value: 0.7 }]]],
    ['a track by name, ignoring case', { track_name: 'PAD', mute: false }, [['set_track_mute', { track_index: 2, mute: false }]], [['set_track_mute', { track_index: 2, mute: true }]]],
    ['a track by index', { track_index: 0, pan: 0.5, send_index: 0, send_db: -12 },
      [['set_track_pan', { track_index: 0, pan: 0.5 }], ['set_send', { track_index: 0, send_index: 0, db: -12 }]],
      [['set_send', { track_index: 0, send_index: 0, value: 0.25 }], ['set_track_pan', { track_index: 0, pan: -0.2 }]]],
    ['a track by index, a blank name left out', { track_name: ' ', return_name: '', track_index: 2, pan: 0.3 }, [['set_track_pan', { track_index: 2, pan: 0.3 }]], [['set_track_pan', { track_index: 2, pan: 0 }]]],
    ['Main', { track_index: -1, volume_db: -1 }, [['set_track_volume', { track_index: -1, db: -1 }]], [['set_track_volume', { track_index: -1, value: 0.85 }]]],
    ['a return by name', { return_name: 'a-reverb', volume_db: -6 }, [['set_track_volume', { return_index: 0, db: -6 }]], [['set_track_volume', { return_index: 0, value: 0.6 }]]],
    ['a return by index', { return_index: 0, pan: 0.1 }, [['set_track_pan', { return_index: 0, pan: 0.1 }]], [['set_track_pan', { return_index: 0, pan: 0 }]]],
    ['a device switch and parameter', { track_index: 0, device_index: 0, device_on: true, parameter: 'Drive', value: 6 },
      [['set_device_enabled', { track_index: 0, device_index: 0, enabled: true }], ['set_device_parameter', { track_index: 0, device_index: 0, parameter: 'Drive', value: 6 }]],
      [['set_device_parameter', { track_index: 0, device_index: 0, parameter: 'Drive', value: 3 }], ['set_device_enabled', { track_index: 0, device_index: 0, enabled: false }]]],
  ])('moves %s and lists its undo, newest first', async (_, given, changes, undo) => {
    const live = set();
    const result = await applyMixMoves(makeAssistantCommand(live.send), [given]);
    const writes = live.calls.filter((c) => !c.type.startsWith('get_')).map((c) => [c.type, c.params]);
    expect(writes).toEqual(changes);
    expect(result.done).toHaveLength(changes.length);
    expect(result.undo.map((a) => [a.type, a.params])).toEqual(undo);
  });

  it.each([
    [{ track_name: 'Vocal', volume_db: 0 }, 'No track called "Vocal" in the set now; call get_set'],
    [{ track_index: 7, pan: 0 }, 'Track 7 does not exist'],
    [{ return_name: 'Delay', pan: 0 }, 'No return Delay (returns: A-Reverb)'],
    [{ return_index: 3, pan: 0 }, 'No return 3 (returns: A-Reverb)'],
    [{ track_index: 0, device_index: 0, parameter: 'Mix', value: 1 }, 'No parameter Mix on device 0 of Bass'],
    [{ track_index: 0 }, NO_MOVE],
  ])('refuses %j before changing anything', async (bad, message) => {
    const live = set();
    await expect(applyMixMoves(makeAssistantCommand(live.send), [{ track_index: 0, volume_db: -2 }, bad])).rejects.toThrow(message);
    expect(live.calls.filter((c) => !c.type.startsWith('get_'))).toEqual([]);
  });

  it('puts back the earlier moves when Live refuses one part-way', async () => {
    const live = set();
    await expect(applyMixMoves(makeAssistantCommand(live.send), [{ track_index: 0, pan: 0.4 }, { track_index: -1, mute: true }]))
      .rejects.toThrow('Main cannot be muted (the earlier moves were put back)');
    expect(live.calls.filter((c) => !c.type.startsWith('get_')).map((c) => [c.type, c.params.pan])).toEqual([
      ['set_track_pan', 0.4], ['set_track_mute', undefined], ['set_track_pan', -0.2],
    ]);
  });
});

describe('freeEqBand', () => {
  it('takes the first band that is off on the last stereo EQ in front of the tail, skipping M/S EQs', async () => {
    const stereo = eq();
    stereo.parameters.find((p) => p.name === '4 Filter On A').value = 0;
    const ms = eq('EQ Eight M-S');
    ms.parameters.find((p) => p.name === '2 Filter On A').value = 0;
    const tracks = [{ name: 'Pad', devices: [stereo, ms, device('Utility', 'StereoGain'), eq('Tail EQ'), device('Plexarium')] }];
    const live = movesSet(tracks);
    const free = await freeEqBand(makeAssistantCommand(live.send), 0);
    expect(free).toEqual({ device: 0, band: 4, undo: { type: 'set_device_parameter', params: { track_index: 0, device_index: 0, parameter: '4 Filter On A', value: 0 } } });
  });

  it('loads an EQ Eight in front of the tail with every band off when none is free', async () => {
    const tracks = [{ name: 'Pad', devices: [eq(), device('Utility', 'StereoGain'), device('Plexarium')] }];
    const live = movesSet(tracks);
    const free = await freeEqBand(makeAssistantCommand(live.send), 0);
    expect(free).toEqual({ device: 1, band: 2, undo: { type: 'delete_device', params: { track_index: 0, device_index: 1 } } });
    expect(tracks[0].devices.map((d) => d.name)).toEqual(['EQ Eight', 'EQ Eight', 'Utility', 'Plexarium']);
    expect([1, 2, 3, 4, 5, 6, 7, 8].map((n) => param(tracks[0].devices[1], `${n} Filter On A`))).toEqual(Array(8).fill(0));
    await expect(freeEqBand(makeAssistantCommand(live.send), 4)).rejects.toThrow('Track 4 does not exist');
  });
});
