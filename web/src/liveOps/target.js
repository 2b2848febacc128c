// The write target (`WriteTarget`): a session slot or an arrangement span,
// taken from Live's selection, and how the page names it.
import { bool, isObject, num } from '../bridge/read.js';
import { runLiveCommand } from './command.js';
import { beatsPerBarOf, clipAt, trackOf } from './setModel.js';

export const AUDITION_NAME = 'Tessiva audition';

export const isArrangementTarget = (target) => target?.mode === 'arrangement';

// Whether a tab may write or hear: the target's track is a MIDI track of the set.
export const canWriteTo = (set, target) => target != null && trackOf(set, target.track)?.type === 'midi';

// The preview's `target` address parameter: a track index and a slot number
// (counted from 1) joined by a colon.
export function targetFromAddress(text) {
  const found = /^(\d+):(\d+)$/.exec(text ?? '');
  if (!found || Number(found[2]) < 1) return null;
  return { track: Number(found[1]), slot: Number(found[2]) - 1, mode: 'session' };
}

export async function readSelection() {
  const r = await runLiveCommand('get_selection');
  const answer = isObject(r) ? r : {};
  const slot = isObject(answer.highlighted_slot) ? answer.highlighted_slot : null;
  const loop = isObject(answer.loop) ? answer.loop : {};
  return {
    view: answer.view === 'arrangement' ? 'arrangement' : 'session',
    selectedTrack: num(answer.selected_track, -2),
    slot: slot && typeof slot.track === 'number' && slot.track >= 0
      ? { track: slot.track, scene: num(slot.scene), hasClip: bool(slot.has_clip) } : null,
    loop: { on: bool(loop.on), start: num(loop.start), length: num(loop.length) },
    songTime: num(answer.song_time),
  };
}

// Without a loop brace the arrangement target is the bar at the play position.
export function targetFromSelection(selection, barBeats = 4) {
  if (selection.view === 'arrangement') {
    if (selection.selectedTrack < 0) return null;
    const { loop } = selection;
    if (loop.length > 0) return { track: selection.selectedTrack, slot: -1, mode: 'arrangement', start: loop.start, length: loop.length };
    return { track: selection.selectedTrack, slot: -1, mode: 'arrangement', start: Math.floor(selection.songTime / barBeats) * barBeats, length: barBeats };
  }
  return selection.slot ? { track: selection.slot.track, slot: selection.slot.scene, mode: 'session' } : null;
}

export function sameTarget(a, b) {
  if (!a || !b) return a === b;
  return a.track === b.track && a.slot === b.slot && a.mode === b.mode && a.start === b.start && a.length === b.length;
}

export function targetLabel(target, trackName, barBeats = 4) {
  if (!isArrangementTarget(target)) return `${trackName} · slot ${target.slot + 1}`;
  const start = target.start ?? 0;
  const length = target.length ?? barBeats;
  const from = Math.floor(start / barBeats) + 1;
  const to = Math.max(from, Math.ceil((start + length) / barBeats));
  return `${trackName} · bars ${from}–${to}`;
}

// The clip in the target slot, never the audition's own.
export function targetClip(set, target) {
  if (!target || isArrangementTarget(target)) return null;
  const clip = clipAt(trackOf(set, target.track), target.slot);
  return clip && clip.name !== AUDITION_NAME ? clip : null;
}

// Where a write goes, as the tabs and the Assistant show it.
export function destinationText(set, target) {
  const track = target ? trackOf(set, target.track) : null;
  if (!track) return 'no slot picked';
  const label = targetLabel(target, track.name, beatsPerBarOf(set));
  if (isArrangementTarget(target)) return `${label} · arrangement`;
  const clip = targetClip(set, target);
  return clip ? `${label} · "${clip.name}"` : `${label} · empty`;
}

// The header's short form: empty while the target's track is unknown.
export function targetReadout(set, target) {
  const track = target ? trackOf(set, target.track) : null;
  return track ? targetLabel(target, track.name, beatsPerBarOf(set)) : '';
}
