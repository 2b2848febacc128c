// Clip settings and tools, arrangement moves, warp markers, take lanes and
// audio to MIDI.
import { isObject } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { actionOf, commandTool, numberFields, without } from '../shared/commandTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { placeOf, placeParams } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { integer, number, oneOf, text } from '../shared/schemaParts.js';

const clipParams = (input) => placeParams(placeOf(input));

const SETTINGS = 'Reads a clip\'s settings, or sets the properties given. Settable, with Live\'s value codes: muted, color_index, looping, loop_start, loop_end, start_marker, end_marker (beats when warped, seconds for unwarped audio; an arrangement clip is shortened by setting loop_start and loop_end to the region, not end_marker alone), launch_mode (0 trigger, 1 gate, 2 toggle, 3 repeat), launch_quantization (0 global, 1 none, 2 8 bars, 3 4 bars, 4 2 bars, 5 1 bar, 6 1/2, 7 1/2t, 8 1/4, 9 1/4t, 10 1/8, 11 1/8t, 12 1/16, 13 1/16t, 14 1/32), legato, velocity_amount (0-1), pitch_coarse, pitch_fine, warping, warp_mode (0 beats, 1 tones, 2 texture, 3 re-pitch, 4 complex, 6 complex pro), signature_numerator, signature_denominator, and for audio clips gain_db, gain (0-1), ram_mode. Follow actions are not open to scripts.';

export const makeClipSettings = commandTool({
  name: 'clip_settings',
  description: SETTINGS,
  properties: { where: whereSchema, properties: { type: 'object', description: 'the settings to change; none reads them' } },
  required: ['where'],
  command: (input) => (isObject(input.properties) && Object.keys(input.properties).length > 0
    ? ['set_clip_properties', { ...clipParams(input), properties: input.properties }]
    : ['get_clip_info', clipParams(input)]),
});

const CLIP_TOOLS = {
  quantize: (input) => ['quantize_clip', { ...clipParams(input), grid: textOr(input.grid, '1/16'), amount: numberOr(input.amount, 1) }],
  crop: (input) => ['crop_clip', clipParams(input)],
  double_loop: (input) => ['duplicate_loop', clipParams(input)],
  clear_envelopes: (input) => ['clear_envelopes', {
    ...clipParams(input),
    ...(typeof input.device_index === 'number' ? { device_index: input.device_index, parameter: input.parameter } : {}),
  }],
};

export const makeClipTools = ({ cmd }) => defineTool({
  name: 'clip_tools',
  description: 'Clip tools: quantize (grid "1/16", amount 0-1), crop to the loop, double the loop (its notes too), clear envelopes (all, or one device parameter with device_index and parameter).',
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema, action: oneOf(Object.keys(CLIP_TOOLS)), grid: text('"1/16"'), amount: number('0-1'),
      device_index: integer(), parameter: text(),
    },
    required: ['where', 'action'],
  },
  run: async (input) => {
    const tool = CLIP_TOOLS[actionOf(input)];
    if (!tool) throw new Error(`clip_tools does ${Object.keys(CLIP_TOOLS).join(', ')}; the clip is unchanged`);
    const [type, params] = tool(input);
    return cmd(type, params);
  },
});

export const makeMoveArrangementClip = commandTool({
  name: 'move_arrangement_clip',
  description: 'Moves an arrangement clip from start to to_start (beats), onto to_track_index when given.',
  properties: { track_index: integer(), start: number('beats'), to_start: number('beats'), to_track_index: integer() },
  required: ['track_index', 'start', 'to_start'],
  command: (input) => ['move_arrangement_clip', {
    track_index: numberOr(input.track_index, 0), start: numberOr(input.start, 0), to_start: numberOr(input.to_start, 0),
    ...numberFields(input, ['to_track_index']),
  }],
});

export const makeWarpMarkers = commandTool({
  name: 'warp_markers',
  description: 'An audio clip\'s warp markers: list, add (beat_time, sample_time), move (by distance beats) or remove (at beat_time). Warping must be on.',
  properties: {
    where: whereSchema, action: oneOf(['list', 'add', 'move', 'remove']), beat_time: number(), sample_time: number('seconds'), distance: number('beats'),
  },
  required: ['where'],
  command: (input) => ['warp_markers', {
    ...clipParams(input), action: textOr(input.action, 'list'), ...numberFields(input, ['beat_time', 'sample_time', 'distance']),
  }],
});

export const makeTakeLanes = commandTool({
  name: 'take_lanes',
  description: 'A track\'s take lanes: list them, create or rename one, put a new clip on one (start, length; notes for MIDI, file_path for audio), or comp: segments [{lane_index, start, end}] onto the main lane.',
  properties: {
    track_index: integer(), action: oneOf(['list', 'create', 'rename', 'new_clip', 'comp']), lane_index: integer(), name: text(),
    start: number('beats'), length: number('beats'), file_path: text('absolute path'), notes: { type: 'array', items: { type: 'object' } },
    segments: {
      type: 'array',
      items: { type: 'object', properties: { lane_index: integer(), start: number(), end: number() } },
    },
  },
  required: ['track_index'],
  command: (input) => {
    const action = textOr(input.action, 'list');
    if (action === 'list') return ['get_take_lanes', { track_index: numberOr(input.track_index, 0) }];
    if (action === 'comp') {
      return ['comp_takes', {
        track_index: numberOr(input.track_index, 0),
        segments: Array.isArray(input.segments) ? input.segments : [],
        ...(typeof input.name === 'string' ? { name: input.name } : {}),
      }];
    }
    return ['take_lane', { ...without(input, 'action'), action }];
  },
});

export const makeAudioToMidi = commandTool({
  name: 'audio_to_midi',
  description: 'Converts an audio clip to MIDI on a new track (harmony, melody or drums). The new track shows up once Live finishes: call get_set after.',
  properties: { where: whereSchema, mode: oneOf(['harmony', 'melody', 'drums']) },
  required: ['where', 'mode'],
  command: (input) => ['audio_to_midi', { ...clipParams(input), mode: textOr(input.mode, 'melody') }],
});
