// riser and smooth_join: a rising note with its filter sweep, and an S-curve
// envelope across a join.
import { generateRiser, smoothJoin } from '../../../music/generators/ramps.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip } from '../shared/clipIo.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf, placeParams } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { songBeatsPerBar } from '../shared/songBars.js';
import { nameSchema, replaceSchema } from './clipSchemas.js';

const asPoints = (pairs) => pairs.map(([time, value]) => ({ time, value }));
const messageOf = (error) => (error instanceof Error ? error.message : String(error));

export const makeRiser = ({ cmd }) => defineTool({
  name: 'riser',
  description: 'Writes a riser into a drop: one long note, and with device_index a clip envelope sweeping that device\'s "Frequency" up over it. '
    + 'The envelope on an arrangement clip works only where Live allows it (probe tells).',
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      bars: { type: 'number', description: '4 by default' },
      pitch: { type: 'integer', description: '60 by default' },
      device_index: { type: 'integer', description: 'the filter or synth whose Frequency sweeps' },
      name: nameSchema('Riser'),
      replace: replaceSchema,
    },
    required: ['where', 'bars'],
  },
  run: async (input) => {
    const place = placeOf(input);
    const beatsPerBar = await songBeatsPerBar(cmd);
    const { notes, ramps, length } = generateRiser({ bars: numberOr(input.bars, 4), beatsPerBar, pitch: numberOr(input.pitch, 60) });
    const written = await createClip(cmd, place, textOr(input.name, 'Riser'), length, notes, flagOr(input.replace));
    if (typeof input.device_index !== 'number') return { written, envelopes: 0 };
    try {
      await cmd('set_clip_envelope', {
        ...placeParams(place), device_index: input.device_index, parameter: 'Frequency', display: true, points: asPoints(ramps[0].points),
      });
      return { written, envelopes: 1 };
    } catch (error) {
      return { written, envelopes: 0, envelope_error: messageOf(error) };
    }
  },
});

export const makeSmoothJoin = ({ cmd }) => defineTool({
  name: 'smooth_join',
  description: 'Smooths a transition: an S-curve clip envelope on one parameter (a device\'s, or the mixer\'s with mixer), '
    + 'flat for before beats, then moving from from to to, over before + after beats.',
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      device_index: { type: 'integer' },
      mixer: { type: 'boolean', description: "the track's mixer (Volume, Pan, Send A…) instead of a device" },
      parameter: { type: 'string' },
      from: { type: 'number' },
      to: { type: 'number' },
      before: { type: 'number', description: 'beats' },
      after: { type: 'number', description: 'beats' },
      db: { type: 'boolean', description: 'from and to are dB on a volume' },
    },
    required: ['where', 'parameter', 'from', 'to'],
  },
  run: (input) => {
    const [move] = smoothJoin({
      before: numberOr(input.before, 4),
      after: numberOr(input.after, 4),
      moves: [{ parameter: textOr(input.parameter), from: numberOr(input.from, 0), to: numberOr(input.to, 1) }],
    });
    return cmd('set_clip_envelope', {
      ...placeParams(placeOf(input)),
      device_index: numberOr(input.device_index, 0),
      mixer: flagOr(input.mixer),
      db: flagOr(input.db),
      parameter: move.parameter,
      points: asPoints(move.points),
    });
  },
});
