// shape_sound: moves one synth control now, or draws its move into the clip.
import { clamp } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { placeOrSelection, placeParams } from '../shared/places.js';
import { readClip } from '../shared/clipIo.js';
import { whereSchema } from '../shared/schemas.js';
import { shapePoints } from '../shared/shapes.js';
import { ROLES, roleIndex } from './roles.js';
import { instrumentParams } from './synthControls.js';

const SHAPES = ['ramp', 's_curve', 'throw', 'cut'];
const DESCRIPTION = "Moves one control of a track's synth, by role (cutoff by default) or exact parameter name: to value (0..1 of its range) now, "
  + 'or with shape as a clip envelope from from to to (0..1) over the clip (where, else the clip selected in Live).';

export const makeShapeSound = ({ cmd }) => defineTool({
  name: 'shape_sound',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      track_index: { type: 'integer' },
      device_index: { type: 'integer' },
      role: { type: 'string', enum: [...ROLES] },
      parameter: { type: 'string', description: 'an exact parameter name (wins over role)' },
      value: { type: 'number', description: '0..1 of the range, now (without shape)' },
      shape: { type: 'string', enum: SHAPES },
      from: { type: 'number' },
      to: { type: 'number' },
      start: { type: 'number' },
      end: { type: 'number' },
    },
  },
  run: async (input) => {
    const shape = SHAPES.includes(input.shape) ? input.shape : null;
    const track = numberOr(input.track_index, null);
    const place = shape || track === null ? await placeOrSelection(cmd, input) : { track };
    const { device, params } = await instrumentParams(cmd, place.track, numberOr(input.device_index, undefined));
    const wanted = textOr(input.parameter).trim();
    const role = textOr(input.role, 'cutoff');
    const at = wanted
      ? params.findIndex((p) => textOr(p?.name).toLowerCase() === wanted.toLowerCase())
      : roleIndex(params.map((p) => p?.name), role);
    if (at < 0) {
      const some = params.slice(0, 30).map((p) => p?.name).join(', ');
      throw new Error(`${textOr(device.name)} has no ${wanted || role} control Live can see (some parameters: ${some})`);
    }
    const p = params[at];
    const min = numberOr(p.min, 0);
    const max = numberOr(p.max, 1);
    const raw = (x) => min + (max - min) * clamp(x, 0, 1);
    const address = { device_index: device.index, parameter: p.index ?? p.name };
    if (!shape) {
      return cmd('set_device_parameter', { track_index: place.track, ...address, value: raw(numberOr(input.value, 0.5)) });
    }
    let length = 0;
    try {
      length = (await readClip(cmd, place)).length;
    } catch {
      length = 0;
    }
    const end = numberOr(input.end, length > 0 ? length : 4);
    const points = shapePoints(shape, raw(numberOr(input.from, 0.2)), raw(numberOr(input.to, 0.9)), numberOr(input.start, 0), end);
    return cmd('set_clip_envelope', { ...placeParams(place), ...address, points });
  },
});
