import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/index.js';
import { defineTool } from './assistantTool.js';
import { withTrackNames } from './trackNames.js';

const TRACKS = ['Drums', 'Bass', 'Pad', 'Keys', 'Pad', 'Vox'].map((name, index) => ({ index, name }));
const SCHEMA_TEXT = (field) => `the track's name, checked against the set when the call runs (wins over ${field}, which may have moved)`;

function named(properties, required) {
  const seen = [];
  const recorder = commandRecorder({ get_tracks: { tracks: TRACKS } });
  const cmd = async (type, params) => (await recorder.send(type, params)).result;
  const tool = withTrackNames(defineTool({
    name: 'write_clip',
    description: 'Writes.',
    input_schema: { type: 'object', properties, required },
    run: async (input) => { seen.push(input); return { written: true }; },
  }), cmd);
  return { tool, seen, recorder };
}

describe('the track-name wrapper', () => {
  it('adds a name beside each index field and makes the index optional', () => {
    const { tool } = named({ track_index: { type: 'integer' }, to_track_index: { type: 'integer' }, gain: { type: 'number' } }, ['track_index', 'to_track_index', 'gain']);
    expect(tool.input_schema.required).toEqual(['gain']);
    expect(tool.input_schema.properties.track_name).toEqual({ type: 'string', description: SCHEMA_TEXT('track_index') });
    expect(tool.input_schema.properties.to_track_name.description).toBe(SCHEMA_TEXT('to_track_index'));
  });

  it('names where.track_index for a tool that places a clip with where alone', async () => {
    const where = { type: 'object', properties: { track_index: { type: 'integer' }, clip_index: { type: 'integer' } }, required: ['track_index'] };
    const { tool, seen } = named({ where }, ['where']);
    expect(tool.input_schema.properties.where.required).toBeUndefined();
    expect(tool.input_schema.properties.track_name.description).toBe(SCHEMA_TEXT('where.track_index'));
    await tool.run({ track_name: 'keys', where: { clip_index: 2 } });
    expect(seen).toEqual([{ where: { clip_index: 2, track_index: 3 } }]);
  });

  it('leaves a tool without track fields as it is', () => {
    const plain = defineTool({ name: 'undo', description: 'Undoes.', input_schema: { type: 'object', properties: {} }, run: () => null });
    expect(withTrackNames(plain, null)).toBe(plain);
  });

  it.each([
    ['an exact name', { track_name: ' Bass ' }, { track_index: 1 }, undefined],
    ['a name in other case', { track_name: 'VOX' }, { track_index: 5 }, undefined],
    ['a name that beats a stale index', { track_name: 'Keys', track_index: 1 }, { track_index: 3 },
      '"Keys" is track_index 3 now, not 1: the set changed, so re-read get_set before the next write.'],
    ['a blank name (the index holds)', { track_name: '  ', track_index: 2 }, { track_name: '  ', track_index: 2 }, undefined],
  ])('%s', async (_, input, runs, moved) => {
    const { tool, seen } = named({ track_index: { type: 'integer' } }, ['track_index']);
    const result = await tool.run(input);
    expect(seen).toEqual([runs]);
    expect(result.track_moved).toBe(moved);
  });

  it.each([
    ['no track of that name', { track_name: 'Strings' }, 'No track called "Strings" in the set now; call get_set and use a name from it.'],
    ['two tracks of that name', { to_track_name: 'pad' }, '2 tracks are called "pad" (track_index 2, 4): give to_track_index instead, after get_set.'],
  ])('fails for %s before the tool runs', async (_, input, message) => {
    const { tool, seen } = named({ track_index: { type: 'integer' }, to_track_index: { type: 'integer' } });
    await expect(tool.run(input)).rejects.toThrow(message);
    expect(seen).toEqual([]);
  });
});
