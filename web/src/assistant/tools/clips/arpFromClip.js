// arp_from_clip: an arpeggio that follows the chords of a source clip.
import { arpFigures, generateArp } from '../../../music/generators/arp.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip, readClip } from '../shared/clipIo.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { nameSchema, replaceSchema } from './clipSchemas.js';

const MODES = ['up', 'down', 'updown', 'downup', 'random', 'asplayed'];
const FIGURES = arpFigures.map((f) => `${f.id} (${f.label}, ${f.style})`).join(', ');

export const makeArpFromClip = ({ cmd }) => defineTool({
  name: 'arp_from_clip',
  description: 'Arpeggiates the chords of a source clip into a new clip of the same length. '
    + `Modes: ${MODES.join(', ')}; or a player's figure: ${FIGURES}.`,
  input_schema: {
    type: 'object',
    properties: {
      source: { ...whereSchema, description: 'the clip whose chords the arp follows' },
      where: whereSchema,
      mode: { type: 'string', description: 'a mode or figure id ("up" by default)' },
      rate: { type: 'number', description: 'step in beats (0.25 = sixteenths)' },
      octaves: { type: 'integer' },
      gate: { type: 'number' },
      swing: { type: 'number' },
      accent: { type: 'number' },
      feel: { type: 'number' },
      name: nameSchema('Arp'),
      replace: replaceSchema,
    },
    required: ['source', 'where'],
  },
  run: async (input) => {
    const source = await readClip(cmd, placeOf(input.source));
    const notes = generateArp(source.notes, {
      mode: textOr(input.mode, 'up'),
      rate: numberOr(input.rate, 0.25),
      octaves: numberOr(input.octaves, 1),
      gate: numberOr(input.gate, 0.8),
      swing: numberOr(input.swing, 0),
      accent: numberOr(input.accent, 0.3),
      feel: numberOr(input.feel, 0.3),
      length: source.length,
    });
    return createClip(cmd, placeOf(input), textOr(input.name, 'Arp'), source.length, notes, flagOr(input.replace));
  },
});
