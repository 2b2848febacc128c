// The clip a playing-part tool works on: given, else selected in Live.
import { readClip } from '../shared/clipIo.js';
import { isArrangementPlace, placeOrSelection } from '../shared/places.js';

export async function partClip(cmd, input) {
  const place = await placeOrSelection(cmd, input);
  const clip = await readClip(cmd, place);
  const notes = clip.notes.filter((n) => typeof n?.pitch === 'number' && typeof n?.start === 'number' && typeof n?.duration === 'number')
    .map((n) => ({ ...n, velocity: typeof n.velocity === 'number' ? n.velocity : 100 }));
  if (notes.length === 0) throw new Error(`${clip.name || 'The clip'} has no notes`);
  const length = clip.length > 0 ? clip.length : Math.max(...notes.map((n) => n.start + n.duration));
  return { place, clip, notes, length, arrangement: isArrangementPlace(place) };
}

// Lane points (0..1) in a parameter's own range, from low (its min by default).
export const inRange = (points, p, low = p.min) => points.map((pt) => ({ time: pt.time, value: low + (p.max - low) * pt.value }));

// Points moved from clip time to song time.
export const inSongBeats = (points, offset) => points.map((pt) => ({ time: pt.time + offset, value: pt.value }));
