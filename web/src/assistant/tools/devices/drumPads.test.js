import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { makeDrumPads } from './drumPads.js';

const TRACKS = [
  { index: 0, name: 'Kit', devices: [{ index: 0, name: 'Glue', class_name: 'GlueCompressor' }, { index: 1, name: 'My Drum Rack', class_name: 'InstrumentGroupDevice' }] },
  { index: 1, name: 'Bass', devices: [{ index: 0, name: 'Operator', class_name: 'Operator' }] },
];

function pads() {
  const recorder = commandRecorder({ get_tracks: { tracks: TRACKS }, get_drum_pads: {}, set_drum_pad: {} });
  return { recorder, tool: makeDrumPads({ cmd: makeAssistantCommand(recorder.send) }) };
}

describe('drum_pads', () => {
  it.each([
    [{ track_index: 0 }, 'get_drum_pads', { track_index: 0, device_index: 1, detail: false }],
    [{ track_index: 0, device_index: 0, detail: true }, 'get_drum_pads', { track_index: 0, device_index: 0, detail: true }],
    [{ track_index: 0, note: 36, volume_db: -6, chain_index: 1 }, 'set_drum_pad', { track_index: 0, device_index: 1, note: 36, chain_index: 1, volume_db: -6 }],
    [{ track_index: 0, pad_name: 'Snare', choke_group: 2, mute: false }, 'set_drum_pad', { track_index: 0, device_index: 1, pad_name: 'Snare', choke_group: 2, mute: false }],
  ])('%j → %s', async (input, type, params) => {
    const { recorder, tool } = pads();
    await tool.run(input);
    expect(recorder.calls.at(-1)).toEqual({ type, params });
  });

  it.each([
    [{ track_index: 0, volume_db: -6 }, 'Name the pad to change: note (its MIDI note) or pad_name'],
    [{ track_index: 1 }, 'Bass has no Drum Rack at the top of its chain'],
    [{ track_index: 7 }, 'Track 7 has no Drum Rack at the top of its chain'],
  ])('refuses %j without touching Live', async (input, message) => {
    const { recorder, tool } = pads();
    await expect(tool.run(input)).rejects.toThrow(message);
    expect(recorder.types()).toEqual(['get_tracks']);
  });
});

describe('drum_pads on the fake Live', () => {
  const at = fakeLiveSuite('session_tools.json');
  it('finds the Drum Rack and changes the pad named', async () => {
    const tool = makeDrumPads({ cmd: at.cmd });
    const listed = await tool.run({ track_index: 0 });
    expect(listed.pads.map((p) => p.note)).toContain(38);
    await tool.run({ track_index: 0, note: 38, name: 'Clap' });
    expect((await tool.run({ track_index: 0 })).pads.find((p) => p.note === 38).name).toBe('Clap');
  });
});
