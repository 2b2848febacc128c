// Reading and writing a clip at a place, session or arrangement. New clips
// go only through the two create commands, which write tracking records.
import { list } from '../../../bridge/read.js';
import { numberOr, textOr } from './inputs.js';
import { isOlderScriptError } from './olderScript.js';
import { isArrangementPlace, placeParams } from './places.js';
import { notesForLive } from './schemas.js';

export async function readClip(cmd, place) {
  const reply = await cmd(isArrangementPlace(place) ? 'get_arrangement_clip_notes' : 'get_clip_notes', placeParams(place));
  return { notes: list(reply?.notes), length: numberOr(reply?.length, 0), name: textOr(reply?.clip, '') };
}

export function createClip(cmd, place, name, length, notes, replace) {
  if (isArrangementPlace(place)) {
    return cmd('create_arrangement_clip', {
      track_index: place.track, start: place.start, length: numberOr(place.length, length), name, replace, notes: notesForLive(notes),
    });
  }
  return cmd('create_midi_clip', { ...placeParams(place), name, length, replace, notes: notesForLive(notes) });
}

// clip: what readClip gave, for a script that cannot replace arrangement notes in place.
export async function writeNotesBack(cmd, place, clip, notes) {
  const params = { ...placeParams(place), notes: notesForLive(notes) };
  if (!isArrangementPlace(place)) return cmd('set_clip_notes', params);
  try {
    return await cmd('set_arrangement_clip_notes', params);
  } catch (error) {
    if (!isOlderScriptError(error)) throw error;
    return cmd('create_arrangement_clip', {
      track_index: place.track, start: place.start, length: clip.length, name: clip.name, replace: true, notes: params.notes,
    });
  }
}
