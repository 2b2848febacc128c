// Racks, plug-in presets and Simpler.
import { commandTool, numberFields, without } from '../shared/commandTool.js';
import { deviceAddress } from '../shared/schemas.js';
import { addressProperties, flag, integer, number, oneOf, text } from '../shared/schemaParts.js';

const RACK_ACTIONS = ['store_variation', 'recall_variation', 'recall_last_variation', 'delete_variation', 'randomize_macros',
  'add_macro', 'remove_macro', 'insert_chain', 'copy_pad'];

export const makeRack = commandTool({
  name: 'rack',
  description: 'A rack: without action or chain_index reads its chains, macros and variations; chain_index with mute/solo sets a chain; action stores, recalls or deletes a macro variation, randomizes macros, adds or removes a macro, inserts a chain or copies a drum pad (from_note to to_note).',
  properties: {
    ...addressProperties, chain_index: integer(), mute: flag(), solo: flag(), action: oneOf(RACK_ACTIONS),
    variation_index: integer(), from_note: integer(), to_note: integer(),
  },
  required: ['device_index'],
  command: (input) => {
    const address = deviceAddress(input);
    if (typeof input.action === 'string') {
      return ['rack_action', {
        ...address, action: input.action, ...numberFields(input, ['variation_index', 'chain_index', 'from_note', 'to_note']),
      }];
    }
    if (typeof input.chain_index === 'number') {
      const chain = { ...address, chain_index: input.chain_index };
      if (typeof input.mute === 'boolean') chain.mute = input.mute;
      if (typeof input.solo === 'boolean') chain.solo = input.solo;
      return ['set_chain', chain];
    }
    return ['get_rack', address];
  },
});

export const makePluginPresets = commandTool({
  name: 'plugin_presets',
  description: 'Lists a plug-in\'s presets, or with preset_index switches to one.',
  properties: { track_index: integer(), device_index: integer(), preset_index: integer() },
  required: ['track_index', 'device_index'],
  command: (input) => ['plugin_presets', input],
});

export const makeSimpler = commandTool({
  name: 'simpler',
  description: 'Simpler: playback_mode (0 classic, 1 one-shot, 2 slicing), voices, retrigger, slicing_playback_mode (0 mono, 1 poly, 2 thru), pad_slicing; action crops, reverses, warps (warp_as beats, warp_double, warp_half) or replaces the sample (file_path). Without fields it reads the Simpler.',
  properties: {
    ...addressProperties,
    playback_mode: integer('0 classic, 1 one-shot, 2 slicing'),
    voices: integer(),
    retrigger: flag(),
    slicing_playback_mode: integer('0 mono, 1 poly, 2 thru'),
    pad_slicing: flag(),
    action: oneOf(['crop', 'reverse', 'warp_as', 'warp_double', 'warp_half', 'replace_sample']),
    beats: number('for warp_as'),
    file_path: text('absolute path, for replace_sample'),
  },
  required: ['track_index', 'device_index'],
  command: (input) => ['simpler', { ...deviceAddress(input), ...without(input, 'track_index', 'return_index', 'device_index', 'chain_path') }],
});
