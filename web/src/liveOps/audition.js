// Auditioning notes: a temporary clip in a free slot of the track, played
// once and removed again.
import { runLiveCommand } from './command.js';
import { AUDITION_NAME } from './target.js';

// The highest free slot, searching down from the track's last one.
export function findAuditionSlot(track, keep = null) {
  const taken = new Set(track.clips.map((c) => c.slot));
  for (let slot = track.slots - 1; slot >= 0; slot -= 1) {
    if (slot !== keep && !taken.has(slot)) return slot;
  }
  return null;
}

// A beat at the set's tempo, held between 40 and the tempo Live would play
// when it reports none.
export function beatMs(tempo) {
  return 60000 / Math.max(40, tempo || 120);
}

const ignore = () => {};

const plainNotes = (notes) => notes.map((n) => ({ pitch: n.pitch, start: n.start, duration: n.duration, velocity: n.velocity, mute: n.mute === true }));

export async function startAudition(track, keep, notes, length, tempo, onEnd) {
  const slot = findAuditionSlot(track, keep);
  if (slot === null) throw new Error(`No empty slot on ${track.name} to audition in.`);
  const address = { track_index: track.index, clip_index: slot };
  await runLiveCommand('create_midi_clip', { ...address, name: AUDITION_NAME, length, replace: false, notes: plainNotes(notes) });
  try {
    await runLiveCommand('set_clip_loop', { ...address, looping: false });
    await runLiveCommand('fire_clip', address);
  } catch (error) {
    // The audition clip never stays in the producer's set.
    await runLiveCommand('delete_clip', address).catch(ignore);
    throw error;
  }
  const audition = { track: track.index, slot, timer: null };
  audition.timer = setTimeout(() => onEnd(audition), (length + 5) * beatMs(tempo));
  return audition;
}

export async function stopAudition(audition) {
  clearTimeout(audition.timer);
  const address = { track_index: audition.track, clip_index: audition.slot };
  await runLiveCommand('fire_clip', { ...address, stop: true }).catch(ignore);
  await runLiveCommand('delete_clip', address).catch(ignore);
}
