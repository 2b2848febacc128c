import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { defineTool } from '../framework/assistantTool.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { createToolbox } from '../framework/toolbox.js';
import { readClip } from '../shared/clipIo.js';
import { placeOf } from '../shared/places.js';
import { makeInRange } from './inRange.js';

const LEAD = 4;
const KEYS = 5;
const TEN = 'in_range runs add_expression, sustain_pedal, edit_clip, clip_tools, clip_settings, analyse_clip, shape_sound, automate, smooth_join, get_clip_notes';

// Stand-ins under two of the names in_range runs.
const readNotes = ({ cmd }) => defineTool({
  name: 'get_clip_notes',
  description: 'Reads a clip.',
  input_schema: { type: 'object', properties: { where: { type: 'object', properties: { track_index: { type: 'integer' } } } } },
  run: async (input) => (await readClip(cmd, placeOf(input))).notes.map((n) => n.pitch),
});
const failing = () => defineTool({
  name: 'analyse_clip',
  description: 'Fails.',
  input_schema: { type: 'object', properties: {} },
  run: async (input) => { throw new Error(`nothing at ${input.where.start} (${input.depth})`); },
});

const at = fakeLiveSuite();
const cmd = (type, params) => at.cmd(type, params);

const inRange = (command = cmd) => {
  const context = { cmd: command };
  return makeInRange(context, [readNotes(context), failing(context)]);
};

describe('in_range on the fake Live (brace over beats 4 to 12)', () => {
  it.each([
    ['counts clips that overlap the brace', false, [['B', 2.5, [74]], ['C', 3.5, [76]]]],
    ['counts only whole clips with whole_clips_only', true, [['B', 2.5, [74]]]],
  ])('%s', async (_, whole, want) => {
    const result = await inRange().run({ tool: 'get_clip_notes', tracks: [LEAD], whole_clips_only: whole });
    expect(result.range).toBe('bars 2-4');
    expect(result.clips).toBe(want.length);
    expect(result.results).toEqual(want.map(([clip, bar, notes]) => ({ track: 'Lead', clip, bar, result: notes })));
  });

  it('answers no clips for a track without any, and keeps each failure with its clip', async () => {
    expect(await inRange().run({ tool: 'get_clip_notes', tracks: [KEYS] })).toEqual({ range: 'bars 2-4', clips: 0, results: [] });
    const failed = await inRange().run({ tool: 'analyse_clip', tracks: [LEAD], args: { depth: 2, where: 'ignored' }, whole_clips_only: true });
    expect(failed.results).toEqual([{ track: 'Lead', clip: 'B', bar: 2.5, error: 'nothing at 6 (2)' }]);
  });

  it.each([
    [{ tool: 'write_clip', tracks: [LEAD] }, TEN],
    [{ tool: 'clip_tools', tracks: [LEAD] }, TEN], // one of the ten, but not built
    [{ tool: 'get_clip_notes' }, 'No track: select one in Live or pass tracks.'],
  ])('refuses %j', async (input, message) => {
    await expect(inRange().run(input)).rejects.toThrow(message);
  });

  it('refuses without a loop brace', async () => {
    const recorder = commandRecorder({ get_selection: { loop: { on: false, start: 0, length: 0 }, selected_track: 1 } });
    await expect(inRange(makeAssistantCommand(recorder.send)).run({ tool: 'get_clip_notes' })).rejects.toThrow('No loop brace: select the range in Live and press Ctrl+L (Cmd+L).');
  });

  it('reads bars in the song\'s signature, and the selected track by default', async () => {
    const recorder = commandRecorder({
      get_selection: { loop: { start: 6, length: 6 }, selected_track: 2, signature_numerator: 3 },
      get_arrangement_clips: { tracks: [{ name: 'Pad', clips: [{ name: 'X', start: 9, end: 12 }] }] },
      get_clip_notes: { notes: [] },
      get_arrangement_clip_notes: { notes: [{ pitch: 1 }] },
    });
    const result = await inRange(makeAssistantCommand(recorder.send)).run({ tool: 'get_clip_notes' });
    expect(result).toEqual({ range: 'bars 3-5', clips: 1, results: [{ track: 'Pad', clip: 'X', bar: 4, result: [1] }] });
    expect(recorder.calls[1]).toEqual({ type: 'get_arrangement_clips', params: { track_index: 2 } });
  });

  it('follows its tracks as the set changes, once assembled', async () => {
    const box = createToolbox({ send: at.send, makers: { core: [readNotes], inRange: makeInRange } });
    const tool = box.assistantTools().find((t) => t.name === 'in_range');
    await tool.run({ tool: 'get_clip_notes', tracks: [LEAD] });
    await at.live.op('add_track', { index: 0, name: 'New' });
    const result = await tool.run({ tool: 'get_clip_notes', tracks: [LEAD], whole_clips_only: true });
    expect(result.results).toEqual([{ track: 'Lead', clip: 'B', bar: 2.5, result: [74] }]);
    expect(result.track_moved).toMatch(/^Lead was track_index 4 when the set was read and is 5 now/);
    await at.live.op('delete_track', { index: 0 });
  });
});
