// The Live set as text, for the Assistant's context.
import { isArrangementTarget } from './target.js';
import { trackOf } from './setModel.js';

function trackLine(track) {
  const kind = `${track.type}${track.drumRack ? ', Drum Rack' : ''}${track.devices.length ? `; devices: ${track.devices.map((d) => d.name).join(', ')}` : ''}`;
  const clips = track.clips.map((c) => `slot ${c.slot + 1} "${c.name}" ${c.length}b${c.playing ? ' playing' : ''}`);
  return `- track ${track.index} "${track.name}" (${kind}): ${clips.length ? clips.join(', ') : 'no clips'}`;
}

function targetSentence(set, target) {
  if (!target) return '';
  const name = trackOf(set, target.track)?.name ?? '';
  const t = target.track;
  if (isArrangementTarget(target)) {
    return `The page's target is track ${t} "${name}" in the Arrangement at beat ${target.start} for ${target.length} beats (where: {track_index: ${t}, start: ${target.start}, length: ${target.length}}); write there unless told otherwise.`;
  }
  return `The page's target is track ${t} "${name}", slot ${target.slot + 1} (where: {track_index: ${t}, clip_index: ${target.slot}}); write there unless told otherwise.`;
}

export function setSummary(set, target) {
  if (set.tracks.length === 0) return 'Live is not connected yet; say so if asked to write anything.';
  const head = `Live ${set.liveVersion}, ${set.tempo} bpm, ${set.sigNum}/${set.sigDen}, ${set.playing ? 'playing' : 'stopped'}. Tracks (indices are what the tools take; slots are shown 1-based, tools take 0-based clip_index):`;
  return `${head}\n${set.tracks.map(trackLine).join('\n')}\n${targetSentence(set, target)}`;
}
