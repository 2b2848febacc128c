// bounce: a new audio track records a track's sound (or the whole mix) over
// a range, in one pass of Live.
import { list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { numberOr } from '../shared/inputs.js';
import { flag, integer, number, oneOf, text } from '../shared/schemaParts.js';
import { endedNote, recordPass } from './lanes.js';

const ADVICE = '. Check the new track\'s input in Live (track_io), that the source plays in that range, then run it again with the transport left alone.';

export const makeBounce = ({ cmd, clock }) => defineTool({
  name: 'bounce',
  description: 'Records a track\'s sound onto a new audio track over start..end (beats), in one pass that plays the range: channel "Post Mixer" (default) as the mix hears it, "Post FX" before fader and pan, "Pre FX" dry; mix true records the whole mix (Resampling). The source is left unchanged. This is how to print a stem, commit a heavy synth or resample a part: Live gives scripts no export or freeze.',
  input_schema: {
    type: 'object',
    properties: {
      track_index: integer(), mix: flag('the whole mix'), channel: oneOf(['Post Mixer', 'Post FX', 'Pre FX']),
      start: number('beats'), end: number('beats'), name: text('of the new track'), preroll: number('beats'),
    },
    required: ['start', 'end'],
  },
  run: async (input) => {
    const params = input.mix === true ? { mix: true } : { track_index: numberOr(input.track_index, 0) };
    params.start = numberOr(input.start, 0);
    params.end = numberOr(input.end, 16);
    if (typeof input.channel === 'string') params.channel = input.channel;
    if (typeof input.name === 'string') params.name = input.name;
    if (typeof input.preroll === 'number') params.preroll = input.preroll;
    const { result, ended } = await recordPass(cmd, clock, 'start_bounce', params);
    if (list(ended?.recorded?.clips).length === 0) result.warning = `Nothing was recorded${endedNote(ended)}${ADVICE}`;
    return result;
  },
});
