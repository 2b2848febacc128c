import { CORE_TOOL_NAMES } from './toolNames.js';
import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/index.js';
import { defineTool } from './assistantTool.js';
import { makeAssistantCommand } from './assistantCommand.js';
import { assistantTools } from '../index.js';
import { createToolbox } from './toolbox.js';
import { CHAIN_TOOL_NAMES, CORE_TOOL_NAMES } from './toolNames.js';
import { toolMakers } from '../registry.js';

const tool = (name, properties = {}) => () => defineTool({ name, description: name, input_schema: { type: 'object', properties }, run: async (input) => input });
const indexed = { track_index: { type: 'integer' } };

describe('the tool list of a turn', () => {
  it('orders every family as declared, hands in_range the core and chain tools, and names only what may be named', () => {
    let given;
    const box = createToolbox({
      send: commandRecorder().send,
      makers: {
        core: [tool('transport'), tool('write_clip', indexed), tool('get_set')],
        chains: [tool('mix_preset'), tool('chain_recipe', indexed)],
        inRange: (context, tools) => { given = tools.map((t) => t.name); return tool('in_range', { tracks: { type: 'array' } })(context); },
        siblings: [tool('sibling_read', indexed)],
      },
    });
    const tools = box.assistantTools();
    expect(tools.map((t) => t.name)).toEqual(['get_set', 'write_clip', 'transport', 'chain_recipe', 'mix_preset', 'in_range', 'sibling_read']);
    expect(given).toEqual(['get_set', 'write_clip', 'transport', 'chain_recipe', 'mix_preset']);
    expect(tools.filter((t) => t.input_schema.properties.track_name).map((t) => t.name)).toEqual(['write_clip', 'chain_recipe']);
    expect(box.assistantTools()[0]).not.toBe(tools[0]); // rebuilt every turn
  });

  it("gives the page's list in the declared order: the core and chain tools, in_range, then the sibling tools", () => {
    const tools = assistantTools();
    const names = tools.map((t) => t.name);
    const siblings = toolMakers.siblings.map((make) => make({}).name);
    expect(names).toEqual([...CORE_TOOL_NAMES, ...CHAIN_TOOL_NAMES, 'in_range', ...siblings].filter((n) => names.includes(n)));
    expect(names.slice(-siblings.length)).toEqual(siblings);
    expect(Object.keys(tools.find((t) => t.name === 'in_range').input_schema.properties)).toEqual(['tool', 'args', 'tracks', 'whole_clips_only']);
  });

  it.each([
    [{ core: [tool('mix_preset')] }, 'mix_preset is not one of the core tool names'],
    [{ core: [tool('get_set'), tool('get_set')] }, 'get_set is registered twice'],
  ])('refuses a tool outside its list', (makers, message) => {
    expect(() => createToolbox({ send: commandRecorder().send, makers }).assistantTools()).toThrow(message);
  });

  it('refuses a tool record without its parts', () => {
    expect(() => defineTool({ name: 'Get-Set', description: 'x', input_schema: { type: 'object', properties: {} }, run: () => 0 })).toThrow('is not lower case');
    expect(() => defineTool({ name: 'get_set', description: 'x', input_schema: { type: 'string' }, run: () => 0 })).toThrow('needs an object input_schema');
  });
});

describe('the command function', () => {
  it.each([
    [null, 'The plug-in did not answer.'],
    [{ ok: false, error: 'Track 9 does not exist' }, 'Track 9 does not exist'],
    [{ ok: false, error: '' }, 'get_tracks failed'],
  ])('turns %j into a sentence', async (answer, message) => {
    await expect(makeAssistantCommand(async () => answer)('get_tracks', {})).rejects.toThrow(message);
  });
});
