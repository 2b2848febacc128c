// chord_progression, list_progressions and list_scales: harmony in the key.
import { list } from '../../../bridge/read.js';
import { diatonicChords } from '../../../music/diatonic.js';
import { progressions, progressionsFor } from '../../../music/progressions.js';
import { renderProgression } from '../../../music/renderProgression.js';
import { scaleById, scales } from '../../../music/scales.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip } from '../shared/clipIo.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { replaceSchema } from './clipSchemas.js';

const STYLES = [...new Set(progressions.map((p) => p.style))];
const DEFAULT_CHORDS = Object.freeze(['I', 'V', 'vi', 'IV']);
const CENTRE = 60;

const keySchema = { type: 'integer', minimum: 0, maximum: 11, description: 'root pitch class, C=0' };
const scaleSchema = { type: 'string', description: 'a scale id (list_scales), "major" by default' };

function progressionOf(input) {
  const row = progressions.find((p) => p.id === input.progression_id);
  if (row) return row;
  const given = list(input.chords).filter((c) => typeof c === 'string' && c.trim() !== '');
  return { name: 'Custom', chords: given.length > 0 ? given : DEFAULT_CHORDS };
}

export const makeChordProgression = ({ cmd }) => defineTool({
  name: 'chord_progression',
  description: 'Writes a voice-led chord progression in the key: a progression_id from list_progressions, or chords as roman numerals. '
    + 'Numerals: I ii iii IV V vi vii° and their minor-key forms (i bIII bVI bVII), sevenths (V7, ii7, Imaj7), figured-bass inversions '
    + '(I6, I64, V65, V43, V42), diminished and half-diminished sevenths (vii°7, viiø7), ninths (V9), secondary chords (V/V, V7/ii), '
    + 'and a length in beats after a colon (I:8). with_bass adds the root an octave down; leave it off on pads and keys when the song has its own bass.',
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      key: keySchema,
      scale: scaleSchema,
      progression_id: { type: 'string' },
      chords: { type: 'array', items: { type: 'string' }, description: 'roman numerals, e.g. ["i", "bVI", "bIII", "bVII"]' },
      beats_per_chord: { type: 'number', description: '4 by default' },
      with_bass: { type: 'boolean', description: 'a root an octave down (off unless true)' },
      feel: { type: 'number', description: '0-1 humanise' },
      name: { type: 'string', description: "clip name (the progression's name by default)" },
      replace: replaceSchema,
    },
    required: ['where', 'key', 'scale'],
  },
  run: async (input) => {
    const progression = progressionOf(input);
    const render = renderProgression(
      progression, numberOr(input.key, 0), scaleById(textOr(input.scale, 'major')),
      numberOr(input.beats_per_chord, 4), CENTRE, input.with_bass === true, numberOr(input.feel, 0.35),
    );
    const written = await createClip(cmd, placeOf(input), textOr(input.name, progression.name), render.length, render.notes, flagOr(input.replace));
    return { written, chords: render.chords.map((c) => c.name) };
  },
});

export const makeListProgressions = () => defineTool({
  name: 'list_progressions',
  description: `Lists the diatonic chords of a key (with sevenths) and the named progressions that fit its scale, the given style first. Styles: ${STYLES.join(', ')}.`,
  input_schema: {
    type: 'object',
    properties: { key: keySchema, scale: scaleSchema, style: { type: 'string', enum: STYLES } },
    required: ['key', 'scale'],
  },
  run: async (input) => {
    const scale = scaleById(textOr(input.scale, 'major'));
    return {
      chords: diatonicChords(numberOr(input.key, 0), scale, true).map((c) => `${c.roman} ${c.name}`),
      progressions: progressionsFor(scale, textOr(input.style) || undefined).map(({ id, name, style, chords, hint }) => ({ id, name, style, chords, hint })),
    };
  },
});

export const makeListScales = () => defineTool({
  name: 'list_scales',
  description: 'Lists the scales the tools write in, by id.',
  input_schema: { type: 'object', properties: {} },
  run: async () => scales.map(({ id, name }) => ({ id, name })),
});
