// write_clip: the notes the model gives, into a new clip.
import { list } from '../../../bridge/read.js';
import { cleanNotes } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip } from '../shared/clipIo.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { notesSchema, replaceSchema } from './clipSchemas.js';

export const makeWriteClip = ({ cmd }) => defineTool({
  name: 'write_clip',
  description: 'Writes a new MIDI clip with the given notes into an empty session slot or free arrangement time. '
    + 'Times are in beats. Live refuses to overwrite a clip unless replace is set.',
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      name: { type: 'string', description: 'clip name ("Tessiva" by default)' },
      length: { type: 'number', description: 'clip length in beats (4 by default)' },
      replace: replaceSchema,
      notes: notesSchema,
    },
    required: ['where', 'length', 'notes'],
  },
  run: (input) => {
    const length = numberOr(input.length, 4);
    const notes = cleanNotes(list(input.notes).filter((n) => n !== null && typeof n === 'object'), length);
    return createClip(cmd, placeOf(input), textOr(input.name, 'Tessiva'), length, notes, flagOr(input.replace));
  },
});
