// Launching and recording in the session view.
import { commandTool, numberFields } from '../shared/commandTool.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { flag, integer, number, oneOf } from '../shared/schemaParts.js';

export const makeFireClip = commandTool({
  name: 'fire_clip',
  description: 'Launches a session clip, or stops its track with stop true.',
  properties: { track_index: integer(), clip_index: integer(), stop: flag('stop the track instead') },
  required: ['track_index', 'clip_index'],
  command: (input) => ['fire_clip', {
    track_index: numberOr(input.track_index, 0), clip_index: numberOr(input.clip_index, 0), stop: flagOr(input.stop),
  }],
});

export const makeFireScene = commandTool({
  name: 'fire_scene',
  description: 'Launches a scene; stop_all true stops every clip instead.',
  properties: { scene_index: integer(), stop_all: flag('stop all clips (scene_index is ignored)') },
  command: (input) => (input.stop_all === true
    ? ['stop_all_clips', {}]
    : ['fire_scene', { scene_index: numberOr(input.scene_index, 0) }]),
});

export const makeCaptureMidi = commandTool({
  name: 'capture_midi',
  description: 'Capture MIDI: turns what was just played on an armed track into a clip, as Live\'s Capture button does.',
  properties: { destination: oneOf(['auto', 'session', 'arrangement']) },
  command: (input) => ['capture_midi', { destination: textOr(input.destination, 'auto') }],
});

export const makeRecordIntoSlot = commandTool({
  name: 'record_into_slot',
  description: 'Records into an empty session slot of an armed track; length in beats stops the recording there.',
  properties: { track_index: integer(), clip_index: integer(), length: number('beats') },
  required: ['track_index', 'clip_index'],
  command: (input) => ['record_into_slot', {
    track_index: numberOr(input.track_index, 0), clip_index: numberOr(input.clip_index, 0), ...numberFields(input, ['length']),
  }],
});
