// load_device and eq: Live's own effects onto a track.
import { defineTool } from '../framework/assistantTool.js';
import { commandTool } from '../shared/commandTool.js';
import { writeEq } from '../shared/eqEight.js';
import { BAND_TYPES } from '../shared/eqPlan.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { flag, integer, number, oneOf, text } from '../shared/schemaParts.js';

export const makeLoadDevice = commandTool({
  name: 'load_device',
  description: 'Loads one of Live\'s own audio effects onto a track by its exact name, such as "Auto Filter", "Reverb" or "EQ Eight". For instruments, drum kits, presets and plug-ins use find_in_browser and load_from_browser.',
  properties: { track_index: integer(), name: text('the effect\'s exact name') },
  required: ['track_index', 'name'],
  command: (input) => ['load_device', { track_index: numberOr(input.track_index, 0), name: textOr(input.name, 'Auto Filter') }],
});

export const makeEq = ({ cmd }) => defineTool({
  name: 'eq',
  description: 'EQs a track, a return or Main (track_index -1) with an EQ Eight: reuses the last one Tessiva can use, or adds one (fresh true always adds). Bands: type, hz, gain_db for bell and shelves, q. channel mid or side EQs the mid or side signal (needs an EQ Eight saved in M/S mode once).',
  input_schema: {
    type: 'object',
    properties: {
      track_index: integer('-1 is Main'),
      return_index: integer(),
      fresh: flag('add a new EQ Eight'),
      channel: oneOf(['stereo', 'mid', 'side']),
      bands: {
        type: 'array',
        items: {
          type: 'object',
          properties: { type: oneOf(Object.keys(BAND_TYPES)), hz: number(), gain_db: number(), q: number() },
          required: ['type', 'hz'],
        },
      },
    },
    required: ['bands'],
  },
  run: async (input) => {
    const target = typeof input.return_index === 'number' ? { return_index: input.return_index } : numberOr(input.track_index, 0);
    const channel = input.channel === 'mid' || input.channel === 'side' ? input.channel : 'stereo';
    return writeEq(cmd, target, Array.isArray(input.bands) ? input.bands : [], flagOr(input.fresh), channel);
  },
});
