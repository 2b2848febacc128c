// arrange: tempo, loop brace, a new scene and a new MIDI track, in that order.
import { defineTool } from '../framework/assistantTool.js';
import { flag, number, text } from '../shared/schemaParts.js';

export const makeArrange = ({ cmd }) => defineTool({
  name: 'arrange',
  description: 'Sets the tempo and the loop brace (loop_on, loop_start and loop_length in beats), and adds a named scene or MIDI track at the end. Only what is given happens.',
  input_schema: {
    type: 'object',
    properties: {
      tempo: number('BPM'), loop_on: flag(), loop_start: number('beats'), loop_length: number('beats'),
      new_scene: text('name of a scene to add'), new_track: text('name of a MIDI track to add'),
    },
  },
  run: async (input) => {
    const result = {};
    if (typeof input.tempo === 'number') result.tempo = await cmd('set_tempo', { tempo: input.tempo });
    const loop = {};
    if (typeof input.loop_on === 'boolean') loop.on = input.loop_on;
    if (typeof input.loop_start === 'number') loop.start = input.loop_start;
    if (typeof input.loop_length === 'number') loop.length = input.loop_length;
    if (Object.keys(loop).length > 0) result.loop = await cmd('set_loop', loop);
    if (typeof input.new_scene === 'string') result.scene = await cmd('create_scene', { index: -1, name: input.new_scene });
    if (typeof input.new_track === 'string') result.track = await cmd('create_midi_track', { index: -1, name: input.new_track });
    return result;
  },
});
