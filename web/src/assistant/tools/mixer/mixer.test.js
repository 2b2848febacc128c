import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { makeMixer } from './mixer.js';

const RETURNS = [{ index: 0, name: 'Delay' }, { index: 1, name: 'Reverb' }, { index: 2, name: 'reverb' }];
const WRITES = ['set_track_volume', 'set_track_pan', 'set_track_mute', 'set_track_solo', 'set_send', 'set_mixer_extras'];

function mixer() {
  const replies = { get_tracks: { tracks: [], returns: RETURNS } };
  for (const type of WRITES) replies[type] = (params) => ({ done: type, ...params });
  const recorder = commandRecorder(replies);
  return { recorder, tool: makeMixer({ cmd: makeAssistantCommand(recorder.send) }) };
}

describe('mixer', () => {
  it.each([
    ['an exact name first', 'reverb', 2],
    ['else the name ignoring case', 'REVERB', 1],
    ['a name with its own case', 'Delay', 0],
  ])('finds a return by %s', async (_, name, index) => {
    const { recorder, tool } = mixer();
    await tool.run({ return_name: name, volume_db: -6, track_index: 4 });
    expect(recorder.calls.at(-1)).toEqual({ type: 'set_track_volume', params: { return_index: index, db: -6 } });
  });

  it('sets send B to -12 dB when only its index is given, and answers with the replies made', async () => {
    const { recorder, tool } = mixer();
    const result = await tool.run({ track_index: 3, sends: [{ send_index: 1 }] });
    expect(recorder.calls).toEqual([{ type: 'set_send', params: { track_index: 3, send_index: 1, db: -12 } }]);
    expect(result).toEqual({ sends: [{ done: 'set_send', track_index: 3, send_index: 1, db: -12, track_epoch: 1 }] });
  });

  it('writes every field given, in order, and only those of the right type', async () => {
    const { recorder, tool } = mixer();
    const result = await tool.run({
      return_index: 1, cue_db: -3, sends: [{ send_index: 0, db: -20 }, {}], solo: false, mute: 'yes', pan: -0.5, volume_db: 0, crossfade: 'A', split_left: 2,
    });
    expect(recorder.calls.map((call) => [call.type, call.params])).toEqual([
      ['set_track_volume', { return_index: 1, db: 0 }],
      ['set_track_pan', { return_index: 1, pan: -0.5 }],
      ['set_track_solo', { return_index: 1, solo: false }],
      ['set_send', { return_index: 1, send_index: 0, db: -20 }],
      ['set_send', { return_index: 1, send_index: 0, db: -12 }],
      ['set_mixer_extras', { return_index: 1, crossfade: 'A', split_left: 2, cue_db: -3 }],
    ]);
    expect(Object.keys(result)).toEqual(['volume', 'pan', 'solo', 'sends', 'extras']);
  });

  it('answers {} and sends nothing when nothing is given', async () => {
    const { recorder, tool } = mixer();
    expect(await tool.run({ track_index: 0 })).toEqual({});
    expect(recorder.calls).toEqual([]);
  });

  it.each([
    [{ return_name: 'Plate', volume_db: -3 }, 'No return called Plate (returns: Delay, Reverb, reverb)'],
    [{ volume_db: -3 }, 'Give track_index (or track_name), or return_index / return_name'],
    [{ track_index: '2', volume_db: -3 }, 'Give track_index (or track_name), or return_index / return_name'],
  ])('refuses %j with nothing written', async (input, message) => {
    const { recorder, tool } = mixer();
    await expect(tool.run(input)).rejects.toThrow(message);
    expect(recorder.types().filter((type) => WRITES.includes(type))).toEqual([]);
  });
});
