// bass_line: a bass under a chord clip, or under four chords of the song's key.
import { isObject } from '../../../bridge/read.js';
import { bassPatterns, generateBass } from '../../../music/generators/bass.js';
import { chordSegments, defaultLoop } from '../../../music/generators/chordSource.js';
import { scaleById } from '../../../music/scales.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip, readClip } from '../shared/clipIo.js';
import { barsWithin, flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf, placeText } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { beatsPerBarOfLive } from '../shared/signature.js';
import { scaleOfLive } from '../shared/songScale.js';
import { replaceSchema } from './clipSchemas.js';

const CENTRES = { sub: 34, low: 41, mid: 50 };
const PATTERNS = bassPatterns.map((p) => p.id);

async function songKey(cmd) {
  const info = await cmd('get_session_info', {});
  const scale = typeof info?.scale_name === 'string' && info.scale_name ? scaleOfLive(info.scale_name) : scaleById('minor');
  return { beatsPerBar: beatsPerBarOfLive(info), steps: scale.steps, root: numberOr(info?.root_note, 9) };
}

async function chordsToFollow(cmd, input, song) {
  if (isObject(input.chords)) {
    const clip = await readClip(cmd, placeOf(input.chords));
    return { segments: chordSegments(clip.notes), length: Math.max(clip.length, song.beatsPerBar), from: clip.name || 'the chord clip' };
  }
  const bars = barsWithin(input.bars, 4);
  return { segments: defaultLoop(song.root, song.steps, bars, song.beatsPerBar), length: bars * song.beatsPerBar, from: 'four chords of the key' };
}

export const makeBassLine = ({ cmd }) => defineTool({
  name: 'bass_line',
  description: 'Writes a bass line that follows a chord clip (chords), or else four chords of the song\'s key, a bar each. '
    + `Patterns: ${bassPatterns.map((p) => `${p.id} (${p.hint})`).join(' ')}`,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      chords: {
        type: 'object',
        description: 'the chord clip to follow: {track_index, clip_index} or {track_index, start}',
        properties: { track_index: { type: 'integer' }, clip_index: { type: 'integer' }, start: { type: 'number' } },
      },
      pattern: { type: 'string', enum: PATTERNS },
      register: { type: 'string', enum: Object.keys(CENTRES) },
      gate: { type: 'number' },
      bars: { type: 'integer', description: '1-32 without chords (4 by default)' },
      seed: { type: 'integer' },
      name: { type: 'string', description: 'clip name ("Bass <pattern>" by default)' },
      replace: replaceSchema,
    },
    required: ['where'],
  },
  run: async (input) => {
    const place = placeOf(input);
    const song = await songKey(cmd);
    const { segments, length, from } = await chordsToFollow(cmd, input, song);
    if (segments.length === 0) throw new Error('The chord clip has no notes to follow');
    const pattern = PATTERNS.includes(input.pattern) ? input.pattern : 'root';
    const options = {
      pattern, centre: Object.hasOwn(CENTRES, input.register) ? CENTRES[input.register] : CENTRES.low, seed: numberOr(input.seed, 1), beatsPerBar: song.beatsPerBar, length, root: song.root, scale: song.steps,
    };
    if (typeof input.gate === 'number') options.gate = input.gate;
    const notes = generateBass(segments, options);
    const written = await createClip(cmd, place, textOr(input.name, `Bass ${pattern}`), length, notes, flagOr(input.replace));
    return { pattern, from, notes: notes.length, length, where: placeText(place), written };
  },
});
