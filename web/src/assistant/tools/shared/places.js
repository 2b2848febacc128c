// Clip places: where a tool reads or writes a clip, given or from Live's selection.
import { isObject } from '../../../bridge/read.js';
import { numberOr } from './inputs.js';

// ClipPlace {track, slot | start, length?} from input.where, else the input.
export function placeOf(input) {
  const from = isObject(input?.where) ? input.where : (input ?? {});
  const place = { track: numberOr(from.track_index, 0) };
  if (typeof from.clip_index === 'number') place.slot = from.clip_index;
  if (typeof from.start === 'number') place.start = from.start;
  if (typeof from.length === 'number') place.length = from.length;
  return place;
}

export const isArrangementPlace = (place) => typeof place.start === 'number' && typeof place.slot !== 'number';

// Where a written part went, as a tool's result says it.
export const placeText = (place) => (isArrangementPlace(place) ? `arrangement, beat ${place.start}` : `session slot ${numberOr(place.slot, 0)}`);

// The place as command params.
export function placeParams(place) {
  return isArrangementPlace(place)
    ? { track_index: place.track, start: place.start }
    : { track_index: place.track, clip_index: numberOr(place.slot, 0) };
}

export async function placeOrSelection(cmd, input) {
  if (isObject(input?.where)) return placeOf(input);
  const selection = await cmd('get_selection', {});
  const clip = selection?.detail_clip;
  if (isObject(clip) && typeof clip.track_index === 'number') {
    return clip.is_arrangement === true
      ? { track: clip.track_index, start: numberOr(clip.start_time, 0) }
      : { track: clip.track_index, slot: numberOr(clip.clip_index, 0) };
  }
  const slot = selection?.highlighted_slot;
  if (isObject(slot) && typeof slot.track === 'number' && slot.track >= 0 && slot.has_clip === true) {
    return { track: slot.track, slot: numberOr(slot.scene, 0) };
  }
  throw new Error('Nothing selected: click the clip in Live so it opens in the clip view (or pass where).');
}
