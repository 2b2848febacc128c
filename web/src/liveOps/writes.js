// Writing clips, envelopes and the song's scale into Live, playing a target
// and undoing.
import { isObject, str } from '../bridge/read.js';
import { runLiveCommand } from './command.js';
import { liveScaleName } from '../music/liveScales.js';
import { isArrangementTarget } from './target.js';

const isNumber = (x) => typeof x === 'number' && Number.isFinite(x);

// Live's note records; the optional fields only where they say something.
export function exportNotes(notes) {
  return notes.map((n) => {
    const out = { pitch: n.pitch, start: n.start, duration: n.duration, velocity: n.velocity, mute: n.mute === true };
    if (isNumber(n.probability) && n.probability < 1) out.probability = n.probability;
    if (isNumber(n.velocity_deviation) && n.velocity_deviation !== 0) out.velocity_deviation = n.velocity_deviation;
    if (isNumber(n.release_velocity)) out.release_velocity = n.release_velocity;
    return out;
  });
}

const message = (error) => (error instanceof Error ? error.message : String(error));

// {ok, text}; never throws.
export async function writeClip(target, name, length, notes, replace, barBeats = 4) {
  try {
    if (isArrangementTarget(target)) {
      const start = target.start ?? 0;
      const r = await runLiveCommand('create_arrangement_clip', {
        track_index: target.track, start, length, name, replace, notes: exportNotes(notes),
      });
      const answer = isObject(r) ? r : {};
      const bar = Math.floor(start / barBeats) + 1;
      return { ok: true, text: `Wrote "${str(answer.clip)}" to ${str(answer.track)} at bar ${bar} (${notes.length} notes, ${length} beats).` };
    }
    const r = await runLiveCommand('create_midi_clip', {
      track_index: target.track, clip_index: target.slot, name, length, replace, notes: exportNotes(notes),
    });
    const answer = isObject(r) ? r : {};
    return { ok: true, text: `Wrote "${str(answer.clip)}" to ${str(answer.track)}, slot ${target.slot + 1} (${notes.length} notes, ${length} beats).` };
  } catch (error) {
    return { ok: false, text: message(error) };
  }
}

export async function playTarget(target, stop = false) {
  if (isArrangementTarget(target)) {
    if (stop) {
      await runLiveCommand('stop_playback');
      return;
    }
    await runLiveCommand('set_song_time', { beats: target.start ?? 0 });
    await runLiveCommand('start_playback');
    return;
  }
  await runLiveCommand('fire_clip', { track_index: target.track, clip_index: target.slot, stop });
}

export function writeClipEnvelope(target, device, parameter, points, display = false) {
  return runLiveCommand('set_clip_envelope', {
    track_index: target.track,
    clip_index: target.slot,
    device_index: device,
    parameter,
    display,
    points: points.map(([time, value]) => ({ time, value })),
  });
}

// One after the other: Live undoes its steps in order.
export async function undoSteps(n) {
  for (let i = 0; i < n; i += 1) await runLiveCommand('undo');
}

// Live's result; throws the reason when Live did not take it.
export function setLiveScale(key, scaleId) {
  return runLiveCommand('set_song', { root_note: key, scale_name: liveScaleName(scaleId) });
}
