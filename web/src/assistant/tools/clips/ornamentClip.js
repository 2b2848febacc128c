// ornament_clip: trills, mordents, turns, appoggiaturas or divisions on a melody.
import { ornamentMelody, ornaments } from '../../../music/generators/ornaments.js';
import { scaleById } from '../../../music/scales.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip, readClip } from '../shared/clipIo.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { nameSchema, replaceSchema } from './clipSchemas.js';

export const makeOrnamentClip = ({ cmd }) => defineTool({
  name: 'ornament_clip',
  description: 'Decorates the melody of a source clip with ornaments in the key and writes the result as a new clip.',
  input_schema: {
    type: 'object',
    properties: {
      source: { ...whereSchema, description: 'the melody clip' },
      where: whereSchema,
      kind: { type: 'string', enum: ornaments.map((o) => o.id) },
      key: { type: 'integer', minimum: 0, maximum: 11, description: 'root pitch class, C=0' },
      scale: { type: 'string', description: 'a scale id (list_scales)' },
      rate: { type: 'number', description: 'ornament note length in beats' },
      amount: { type: 'number', description: '0-1: how many notes get one' },
      seed: { type: 'integer' },
      name: nameSchema('Ornamented'),
      replace: replaceSchema,
    },
    required: ['source', 'where', 'kind', 'key', 'scale'],
  },
  run: async (input) => {
    const source = await readClip(cmd, placeOf(input.source));
    const { notes, count } = ornamentMelody(source.notes, {
      kind: textOr(input.kind, 'trill'),
      root: numberOr(input.key, 0),
      scale: scaleById(textOr(input.scale, 'major')).steps,
      rate: numberOr(input.rate, 0.125),
      amount: numberOr(input.amount, 0.6),
      seed: numberOr(input.seed, 3),
      length: source.length,
    });
    const written = await createClip(cmd, placeOf(input), textOr(input.name, 'Ornamented'), source.length, notes, flagOr(input.replace));
    return { written, decorated: count };
  },
});
