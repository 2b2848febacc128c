// get_clip_notes and analyse_clip: a clip's notes, and its musical review.
import { defineTool } from '../framework/assistantTool.js';
import { readClip } from '../shared/clipIo.js';
import { padNames } from '../shared/drumKits.js';
import { reviewDrums } from '../shared/drumReview.js';
import { placeOf, placeOrSelection } from '../shared/places.js';
import { reviewClip } from '../shared/review.js';
import { whereSchema } from '../shared/schemas.js';
import { songBeatsPerBar } from '../shared/songBars.js';

export const makeGetClipNotes = ({ cmd }) => defineTool({
  name: 'get_clip_notes',
  description: 'Reads the notes of one clip (session slot or arrangement clip): pitch, start and duration in beats, velocity.',
  input_schema: { type: 'object', properties: { where: whereSchema }, required: ['where'] },
  run: (input) => readClip(cmd, placeOf(input)),
});

export const makeAnalyseClip = ({ cmd }) => defineTool({
  name: 'analyse_clip',
  description: 'Reviews a clip musically: its chords by the half bar, key, range, velocities and size; on a Drum Rack track, '
    + 'each pad\'s hits, where they fall in the bar and the swing. Without where, the clip selected in Live.',
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      beats_per_bar: { type: 'integer', description: "beats in a bar; the song's by default" },
    },
  },
  run: async (input) => {
    const place = await placeOrSelection(cmd, input);
    const clip = await readClip(cmd, place);
    const beatsPerBar = Number.isInteger(input.beats_per_bar) && input.beats_per_bar > 0 ? input.beats_per_bar : await songBeatsPerBar(cmd);
    const pads = await padNames(cmd, place.track);
    const review = pads.size > 0 ? reviewDrums(clip.notes, clip.length, pads, beatsPerBar) : reviewClip(clip.notes, clip.length, beatsPerBar);
    return { clip: clip.name, ...review };
  },
});
