// transport: play from a bar or a beat, or stop.
import { defineTool } from '../framework/assistantTool.js';
import { songBeatsPerBar } from '../shared/songBars.js';
import { flag, number } from '../shared/schemaParts.js';

export const makeTransport = ({ cmd }) => defineTool({
  name: 'transport',
  description: 'Plays or stops Live. play false stops; otherwise plays from bar (1 is the start) or beats, or from where it is. While playing, a position jumps there.',
  input_schema: {
    type: 'object',
    properties: { play: flag('false stops'), beats: number('song beats'), bar: number('1-based bar') },
  },
  run: async (input) => {
    if (input.play === false) return cmd('stop_playback', {});
    let beats;
    if (typeof input.bar === 'number') {
      beats = (input.bar - 1) * (await songBeatsPerBar(cmd));
    } else if (typeof input.beats === 'number') {
      beats = input.beats;
    }
    return cmd('play_from', beats === undefined ? {} : { beats });
  },
});
