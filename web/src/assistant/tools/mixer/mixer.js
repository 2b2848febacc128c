// mixer: a track's or return's fader, pan, mute, solo, sends and the rest of
// its mixer, each write only for a field given with the right type.
import { list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { numberOr } from '../shared/inputs.js';
import { flag, integer, number, oneOf, text } from '../shared/schemaParts.js';

const EXTRAS = { crossfade: 'string', pan_mode: 'string', split_left: 'number', split_right: 'number', crossfader: 'number', cue_db: 'number' };
const NO_TARGET = 'Give track_index (or track_name), or return_index / return_name';

async function targetOf(cmd, input) {
  if (typeof input.return_name === 'string') {
    const returns = list((await cmd('get_tracks', {}))?.returns);
    const names = returns.map((r) => String(r?.name ?? ''));
    let at = names.indexOf(input.return_name);
    if (at < 0) at = names.findIndex((name) => name.toLowerCase() === input.return_name.toLowerCase());
    if (at < 0) throw new Error(`No return called ${input.return_name} (returns: ${names.join(', ')})`);
    return { return_index: numberOr(returns[at]?.index, at) };
  }
  if (typeof input.return_index === 'number') return { return_index: input.return_index };
  if (typeof input.track_index !== 'number') throw new Error(NO_TARGET);
  return { track_index: input.track_index };
}

export const makeMixer = ({ cmd }) => defineTool({
  name: 'mixer',
  description: 'Sets a track\'s or a return\'s mixer: volume_db, pan (-1..1), mute, solo, sends (send_index 0 is A, db defaults to -12), crossfade assignment, pan_mode with split_left/split_right, and on Main the crossfader (-1..1) and cue_db. Target a return by return_name or return_index, else track_index. Only the fields given change.',
  input_schema: {
    type: 'object',
    properties: {
      track_index: integer('-1 is Main'),
      return_index: integer(),
      return_name: text('a return track by name'),
      volume_db: number(),
      pan: number('-1 left .. 1 right'),
      mute: flag(),
      solo: flag(),
      sends: {
        type: 'array',
        items: { type: 'object', properties: { send_index: integer('0 is send A'), db: number() } },
      },
      crossfade: oneOf(['A', 'none', 'B']),
      pan_mode: oneOf(['stereo', 'split']),
      split_left: number('-1..1'),
      split_right: number('-1..1'),
      crossfader: number('-1..1'),
      cue_db: number(),
    },
  },
  run: async (input) => {
    const target = await targetOf(cmd, input);
    const result = {};
    if (typeof input.volume_db === 'number') result.volume = await cmd('set_track_volume', { ...target, db: input.volume_db });
    if (typeof input.pan === 'number') result.pan = await cmd('set_track_pan', { ...target, pan: input.pan });
    if (typeof input.mute === 'boolean') result.mute = await cmd('set_track_mute', { ...target, mute: input.mute });
    if (typeof input.solo === 'boolean') result.solo = await cmd('set_track_solo', { ...target, solo: input.solo });
    if (Array.isArray(input.sends)) {
      result.sends = [];
      for (const send of input.sends) {
        result.sends.push(await cmd('set_send', {
          ...target, send_index: numberOr(send?.send_index, 0), db: numberOr(send?.db, -12),
        }));
      }
    }
    const extras = {};
    for (const [key, type] of Object.entries(EXTRAS)) if (typeof input[key] === type) extras[key] = input[key];
    if (Object.keys(extras).length > 0) result.extras = await cmd('set_mixer_extras', { ...target, ...extras });
    return result;
  },
});
