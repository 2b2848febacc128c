// automate: a clip envelope from points or a shape.
import { commandTool } from '../shared/commandTool.js';
import { numberOr } from '../shared/inputs.js';
import { placeOf, placeParams } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { flag } from '../shared/schemaParts.js';
import { laneProperties, pointsOf } from './lanes.js';

export const makeAutomate = commandTool({
  name: 'automate',
  description: 'Writes a clip envelope: a mixer parameter (mixer) or a device parameter (device_index, parameter) along points {time in clip beats, value}, or a shape (ramp, s_curve, throw, cut) from..to over start..end. db gives volume values in dB. The envelope is cleared first unless clear is false.',
  properties: { where: whereSchema, ...laneProperties, clear: flag('true unless false') },
  required: ['where', 'parameter'],
  command: (input) => {
    const params = { ...placeParams(placeOf(input)) };
    if (input.mixer !== undefined) params.mixer = input.mixer;
    params.device_index = numberOr(input.device_index, 0);
    params.parameter = input.parameter;
    params.points = pointsOf(input);
    if (input.db !== undefined) params.db = input.db;
    params.clear = input.clear !== false;
    return ['set_clip_envelope', params];
  },
});
