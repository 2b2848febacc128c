// edit_clip: transpose, velocity, quantise, gate and feel on a clip's notes,
// written back in place.
import { isObject, list } from '../../../bridge/read.js';
import { clamp, cleanNotes, humanise } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { readClip, writeNotesBack } from '../shared/clipIo.js';
import { numberOr } from '../shared/inputs.js';
import { applyNoteFields } from '../shared/noteFields.js';
import { placeOrSelection } from '../shared/places.js';
import { reviewClip } from '../shared/review.js';
import { whereSchema } from '../shared/schemas.js';
import { songBeatsPerBar } from '../shared/songBars.js';
import { notesSchema } from './clipSchemas.js';

const HUMANISE_SEED = 17;

const number = (description) => ({ type: 'number', description });
const integer = (description) => ({ type: 'integer', description });

export function editNotes(notes, input) {
  const shift = numberOr(input.transpose, 0) + 12 * numberOr(input.octave_shift, 0);
  const quantise = numberOr(input.quantise, 0);
  const gate = numberOr(input.gate, 0);
  const scale = numberOr(input.velocity_scale, 1);
  const offset = numberOr(input.velocity_offset, 0);
  return notes.map((note) => ({
    ...note,
    pitch: clamp(note.pitch + shift, 0, 127),
    start: quantise > 0 ? Math.round(note.start / quantise) * quantise : note.start,
    duration: gate > 0 ? Math.max(0.05, note.duration * gate) : note.duration,
    velocity: clamp(Math.round(numberOr(note.velocity, 100) * scale + offset), 1, 127),
  }));
}

export const makeEditClip = ({ cmd }) => defineTool({
  name: 'edit_clip',
  description: 'Changes an existing clip in place: transpose or octave_shift, velocity_scale and velocity_offset, quantise (grid in beats), '
    + 'humanise (0-1), gate (duration factor), or new notes; probability, velocity_range and release_velocity on the notes only picks. '
    + 'Without where, the clip selected in Live.',
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      transpose: integer('semitones'),
      octave_shift: integer('octaves'),
      velocity_scale: number('factor, 1 keeps'),
      velocity_offset: number('added to every velocity'),
      quantise: number('grid in beats, e.g. 0.25'),
      humanise: number('0-1'),
      gate: number('duration factor, e.g. 0.5 for staccato'),
      notes: notesSchema,
      probability: number('0-1, Live 11+'),
      velocity_range: number('-127 to 127, Live 11+'),
      release_velocity: integer('0-127'),
      only: {
        type: 'object',
        description: 'which notes probability, velocity_range and release_velocity change',
        properties: {
          pitches: { type: 'array', items: { type: 'integer' } },
          offbeat: { type: 'boolean' },
          below_velocity: { type: 'integer' },
          every: { type: 'object', properties: { n: { type: 'integer' }, of: { type: 'integer' } } },
        },
      },
    },
  },
  run: async (input) => {
    const place = await placeOrSelection(cmd, input);
    const clip = await readClip(cmd, place);
    const beatsPerBar = await songBeatsPerBar(cmd);
    const given = Array.isArray(input.notes) ? list(input.notes).filter(isObject) : clip.notes;
    let notes = editNotes(given, input);
    const amount = numberOr(input.humanise, 0);
    if (amount > 0) notes = humanise(notes, amount, { seed: HUMANISE_SEED, beatsPerBar });
    notes = cleanNotes(applyNoteFields(notes, input), clip.length);
    await writeNotesBack(cmd, place, clip, notes);
    return { clip: clip.name, notes: notes.length, ...reviewClip(notes, clip.length, beatsPerBar) };
  },
});
