// The review of a drum clip: each pad's hits, where on the grid they fall,
// and the swing of the 16ths.
import { sizeOf, velocityOf } from './clipStats.js';

export function gridPlace(start) {
  const fraction = start - Math.floor(start);
  if (fraction < 0.02) return 'on the beat';
  if (Math.abs(fraction - 0.5) <= 0.02) return 'offbeat 8ths';
  if (Math.abs(fraction - 0.25) <= 0.04 || Math.abs(fraction - 0.75) <= 0.04) return '16ths';
  return 'between the grid';
}

// How late the off-16ths sit, in percent of a 16th (0 when there are none).
export function swing16(notes) {
  const offsets = notes.map((note) => (note.start % 0.5) - 0.25).filter((offset) => Math.abs(offset) <= 0.08);
  if (offsets.length === 0) return 0;
  return Math.round((offsets.reduce((sum, x) => sum + x, 0) / offsets.length) * 4 * 100);
}

// padNames: Map note → pad name (empty when the track has no Drum Rack).
export function reviewDrums(notes, length, padNames, beatsPerBar = 4) {
  const named = padNames.size > 0;
  const byPitch = new Map();
  for (const note of notes) {
    if (!byPitch.has(note.pitch)) byPitch.set(note.pitch, []);
    byPitch.get(note.pitch).push(note);
  }
  const pads = [...byPitch.entries()]
    .sort((a, b) => b[1].length - a[1].length || a[0] - b[0])
    .map(([note, hits]) => ({
      pad: padNames.get(note) ?? `note ${note}${named ? ' (no pad)' : ''}`,
      note,
      hits: hits.length,
      where: [...new Set(hits.map((hit) => gridPlace(hit.start)))],
      velocity: velocityOf(hits),
    }));
  const review = { ...sizeOf(notes, length, beatsPerBar), pads, swing16: swing16(notes) };
  if (named) review.unmapped = [...byPitch.keys()].filter((pitch) => !padNames.has(pitch)).sort((a, b) => a - b);
  return review;
}
