// The whole tool list the model is offered: the page's own, and with the
// sibling plug-in's tools coming in through the registry's seam.
import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../tests/fakes/liveKit/index.js';
import { defineTool } from './framework/assistantTool.js';
import { CHAIN_TOOL_NAMES, CORE_TOOL_NAMES, SIBLING_TOOL_NAMES } from './framework/toolNames.js';
import { createToolbox } from './framework/toolbox.js';
import { assistantTools } from './index.js';
import { toolMakers } from './registry.js';

const OWN = [...CORE_TOOL_NAMES, ...CHAIN_TOOL_NAMES, 'in_range'];

// A sibling tool as the seam takes it: it shows indices, takes a track_index and answers its input.
const siblingStub = (name) => ({ cmd }) => defineTool({
  name,
  description: `${name} stand-in`,
  input_schema: { type: 'object', properties: { track_index: { type: 'integer' } }, required: ['track_index'] },
  showsTrackIndices: true,
  run: async (input) => ({ input, tracks: (await cmd('get_tracks')).tracks }),
});

function schemaFaults(tool) {
  const { input_schema: schema } = tool;
  const faults = [];
  if (schema?.type !== 'object' || typeof schema.properties !== 'object') faults.push('not an object schema');
  for (const key of schema?.required ?? []) if (!Object.hasOwn(schema.properties, key)) faults.push(`requires ${key}, which it lacks`);
  return faults;
}

function nameFaults(tool) {
  const { properties, required = [] } = tool.input_schema;
  const faults = [];
  const pairs = [['track_index', 'track_name'], ['to_track_index', 'to_track_name']];
  for (const [index, name] of pairs) {
    if (!properties[index]) continue;
    if (properties[name]?.type !== 'string') faults.push(`${index} without ${name}`);
    if (required.includes(index)) faults.push(`${index} still required`);
  }
  if (properties.where?.properties?.track_index && !properties.track_index && !properties.track_name) faults.push('where without track_name');
  return faults;
}

describe("the Assistant's tool list", () => {
  it('offers exactly the 75 core tools, the chain tools and in_range, in order, then the 13 sibling tools', () => {
    const names = assistantTools().map((t) => t.name);
    expect(OWN).toHaveLength(79);
    expect(OWN.filter((n) => !names.includes(n))).toEqual([]); // the tools not registered yet
    expect(names).toEqual([...OWN, ...SIBLING_TOOL_NAMES]);
    expect(names).toHaveLength(92);
  });

  it('names every tool uniquely, gives it an object schema and a track name where it takes an index', () => {
    const tools = assistantTools();
    const names = tools.map((t) => t.name);
    expect(names.filter((n) => !/^[a-z_]{1,64}$/.test(n))).toEqual([]);
    expect(new Set(names).size).toBe(names.length);
    expect(tools.flatMap((t) => schemaFaults(t).map((f) => `${t.name}: ${f}`))).toEqual([]);
    expect(tools.flatMap((t) => nameFaults(t).map((f) => `${t.name}: ${f}`))).toEqual([]);
  });

  it('takes the 13 sibling tools last, in their order, not named but followed', async () => {
    const recorder = commandRecorder({
      get_tracks: { tracks: [{ index: 0, name: 'Kick' }] },
      remap_tracks: (params) => ({ epoch: 2, indices: params.indices.map((i) => i + 2), moves: ['Bass moved from 3 to 5'] }),
    });
    const box = createToolbox({ send: recorder.send, makers: { ...toolMakers, siblings: SIBLING_TOOL_NAMES.map(siblingStub) } });
    const tools = box.assistantTools();
    const own = OWN;
    expect(tools.map((t) => t.name)).toEqual([...own, ...SIBLING_TOOL_NAMES]);
    const siblings = tools.slice(own.length);
    expect(siblings.filter((t) => t.input_schema.properties.track_name)).toEqual([]);
    expect(siblings.every((t) => t.input_schema.required?.includes('track_index'))).toBe(true);
    const [first, second] = siblings;
    await first.run({ track_index: 0 }); // the first run of a page is not remapped; it shows indices
    const moved = await second.run({ track_index: 3 });
    expect(moved.input).toEqual({ track_index: 5 });
    expect(moved.track_moved).toMatch(/^Bass moved from 3 to 5: Tessiva followed the tracks/);
    expect(tools).toHaveLength(own.length + 13);
  });
});
