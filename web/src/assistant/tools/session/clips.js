// Session and arrangement clips: delete, copy, rename, place, from a file.
import { commandTool } from '../shared/commandTool.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { isArrangementPlace, placeOf } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { flag, integer, number, text } from '../shared/schemaParts.js';

export const makeDeleteClip = commandTool({
  name: 'delete_clip',
  description: 'Deletes a clip the assistant wrote and the producer does not want (session slot, or arrangement clip by its start).',
  properties: { where: whereSchema },
  required: ['where'],
  command: (input) => {
    const place = placeOf(input);
    return isArrangementPlace(place)
      ? ['delete_arrangement_clip', { track_index: place.track, start: place.start }]
      : ['delete_clip', { track_index: place.track, clip_index: numberOr(place.slot, 0) }];
  },
});

export const makeDuplicateClip = commandTool({
  name: 'duplicate_clip',
  description: 'Copies a session clip to another slot (to_track_index defaults to the same track); replace overwrites a clip there.',
  properties: {
    track_index: integer(), clip_index: integer(), to_track_index: integer(), to_clip_index: integer(), replace: flag(),
  },
  required: ['track_index', 'clip_index', 'to_clip_index'],
  command: (input) => {
    const track = numberOr(input.track_index, 0);
    return ['duplicate_clip', {
      track_index: track,
      clip_index: numberOr(input.clip_index, 0),
      to_track_index: numberOr(input.to_track_index, track),
      to_clip_index: numberOr(input.to_clip_index, 0),
      replace: flagOr(input.replace),
    }];
  },
});

export const makeRenameClip = commandTool({
  name: 'rename_clip',
  description: 'Renames a session clip.',
  properties: { track_index: integer(), clip_index: integer(), name: text() },
  required: ['track_index', 'clip_index', 'name'],
  command: (input) => ['set_clip_name', {
    track_index: numberOr(input.track_index, 0), clip_index: numberOr(input.clip_index, 0), name: textOr(input.name),
  }],
});

export const makeAudioClipFromFile = commandTool({
  name: 'audio_clip_from_file',
  description: 'Places an audio file (absolute path) on an audio track: at start (beats) in the arrangement, else in session slot clip_index. Session slots need Live 12.0.5 or later, the arrangement Live 12.2 or later.',
  properties: {
    track_index: integer(), file_path: text('absolute path'), clip_index: integer(), start: number('beats'), replace: flag(),
  },
  required: ['track_index', 'file_path'],
  command: (input) => ['create_audio_clip', {
    track_index: numberOr(input.track_index, 0),
    file_path: textOr(input.file_path),
    ...(typeof input.start === 'number' ? { start: input.start } : { clip_index: numberOr(input.clip_index, 0) }),
    replace: flagOr(input.replace),
  }],
});

export const makeCopyToArrangement = commandTool({
  name: 'copy_to_arrangement',
  description: 'Copies a session clip into the arrangement at start (beats), or at each of starts. The reply says which clips the copy cut into and whether envelopes came across.',
  properties: {
    track_index: integer(), clip_index: integer(), start: number('beats'), starts: { type: 'array', items: { type: 'number' } },
  },
  required: ['track_index', 'clip_index'],
  command: (input) => ['duplicate_to_arrangement', {
    track_index: numberOr(input.track_index, 0),
    clip_index: numberOr(input.clip_index, 0),
    ...(Array.isArray(input.starts) ? { starts: input.starts } : { start: numberOr(input.start, 0) }),
  }],
});

