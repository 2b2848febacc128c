// Tracks, scenes, devices and returns: add, copy, change, delete. An index
// left out of a delete is −1, which Live's side refuses: nothing is deleted.
import { commandTool, numberFields, without, actionOf } from '../shared/commandTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { flag, integer, number, oneOf, text } from '../shared/schemaParts.js';

export const makeEditTrack = commandTool({
  name: 'edit_track',
  description: 'Deletes, duplicates or sets a track: color_index (0-69) or color ("#rrggbb"), fold (a group), show_chains, stop (its clips), jump (beats, in its playing clip). Ask before deleting a track the assistant did not make. Freezing and flattening are not open to scripts: use bounce instead.',
  properties: {
    action: oneOf(['delete', 'duplicate', 'set']), track_index: integer(), color_index: integer('0-69'), color: text('#rrggbb'),
    fold: flag(), show_chains: flag(), stop: flag(), jump: number('beats'),
  },
  required: ['action', 'track_index'],
  command: (input) => {
    const action = actionOf(input);
    if (action === 'set') return ['set_track', without(input, 'action')];
    if (action === 'delete') return ['delete_track', { track_index: numberOr(input.track_index, -1) }];
    return ['duplicate_track', { track_index: numberOr(input.track_index, -1) }];
  },
});

export const makeEditScene = commandTool({
  name: 'edit_scene',
  description: 'Deletes, duplicates or sets a scene: name, color_index, tempo (0 clears), time signature (Live 12; both 0 clear).',
  properties: {
    action: oneOf(['delete', 'duplicate', 'set']), scene_index: integer(), name: text(), color_index: integer(),
    tempo: number('0 clears'), signature_numerator: integer(), signature_denominator: integer(),
  },
  required: ['action', 'scene_index'],
  command: (input) => {
    const action = actionOf(input);
    if (action === 'delete') return ['delete_scene', { scene_index: numberOr(input.scene_index, -1) }];
    if (action === 'duplicate') return ['duplicate_scene', { scene_index: numberOr(input.scene_index, -1) }];
    return ['set_scene', without(input, 'action')];
  },
});

export const makeEditDevice = commandTool({
  name: 'edit_device',
  description: 'Deletes, duplicates or moves a device (to_track_index and to_index; the same track when left out).',
  properties: {
    action: oneOf(['delete', 'duplicate', 'move']), track_index: integer(), device_index: integer(), to_track_index: integer(), to_index: integer(),
  },
  required: ['action', 'track_index', 'device_index'],
  command: (input) => {
    const action = actionOf(input);
    const device = { track_index: numberOr(input.track_index, 0), device_index: numberOr(input.device_index, -1) };
    if (action === 'move') return ['move_device', { ...device, ...numberFields(input, ['to_track_index', 'to_index']) }];
    return [action === 'delete' ? 'delete_device' : 'duplicate_device', device];
  },
});

export const makeReturnTracks = commandTool({
  name: 'return_tracks',
  description: 'Adds a return track (name, and device: a Live effect to load on it) or deletes one by return_index.',
  properties: { action: oneOf(['create', 'delete']), name: text(), device: text('a Live effect by name, such as "Reverb"'), return_index: integer() },
  required: ['action'],
  command: (input) => (actionOf(input) === 'delete'
    ? ['delete_return_track', { return_index: numberOr(input.return_index, -1) }]
    : ['create_return_track', { name: textOr(input.name), ...(typeof input.device === 'string' ? { device: input.device } : {}) }]),
});

export const makeNewAudioTrack = commandTool({
  name: 'new_audio_track',
  description: 'Adds an audio track (at index; at the end when left out).',
  properties: { name: text(), index: integer('-1 is the end') },
  command: (input) => ['create_audio_track', { index: numberOr(input.index, -1), name: textOr(input.name) }],
});
