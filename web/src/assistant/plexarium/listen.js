// Playing a section before the sibling's readings are taken: the loop brace
// or a bar, a wait while it plays, then the readings. What this call changes
// in Live (playback it started, the loop switch) is put back however it ends.
import { isObject } from '../../bridge/read.js';
import { pageClock } from '../tools/shared/clock.js';
import { beatsPerBarOfLive } from '../tools/shared/signature.js';
import { liveReadings } from './liveFiles.js';
import { NO_INSTANCE, NO_LOOP, NOT_PLAYING } from './texts.js';

const BEATS_PER_BAR = 4;
const QUIET_LUFS = -60;
const QUIET_REREADS = 24;
const REREAD_MS = 500;

// Bars count from 1; a bar is 4 beats unless the song says otherwise
// (numerator × 4 / denominator: Live counts quarter notes).
export const barToBeats = (bar, beatsPerBar = BEATS_PER_BAR) => (bar - 1) * beatsPerBar;
export const beatsToBar = (beats, beatsPerBar = BEATS_PER_BAR) => beats / beatsPerBar + 1;

const clamp = (x, lo, hi) => Math.min(hi, Math.max(lo, x));
const numberOr = (x, fallback) => (typeof x === 'number' && Number.isFinite(x) ? x : fallback);
const messageOf = (error) => (error instanceof Error ? error.message : String(error));
const ignore = () => undefined;

// Starts the asked section: {started, section, waitSeconds}, or null when
// none is asked; each change to put back goes to the front of restore.
async function startSection(cmd, options, restore) {
  const loop = options?.range === 'loop';
  const bar = numberOr(options?.play_from_bar, null);
  const listenSeconds = numberOr(options?.listen_seconds, null);
  if (!loop && bar === null) return null;
  await cmd('set_song', { back_to_arranger: false }).catch(ignore);

  if (loop) {
    const selection = await cmd('get_selection', {});
    const session = await cmd('get_session_info', {});
    const brace = isObject(selection?.loop) ? selection.loop : {};
    const start = numberOr(brace.start, 0);
    const length = numberOr(brace.length, 0);
    if (!(length > 0)) throw new Error(NO_LOOP);
    const perBar = beatsPerBarOfLive(session);
    const section = `bars ${beatsToBar(start, perBar)}-${beatsToBar(start + length, perBar)}`;
    const switched = await cmd('set_loop', { on: true, start, length }).then(() => brace.on !== true, () => false);
    if (switched) restore.unshift({ what: 'the loop switch', type: 'set_loop', params: { on: false } });
    const started = await play(cmd, session, start, restore);
    const tempo = numberOr(session?.tempo, 120) || 120;
    return { started, section, waitSeconds: clamp(listenSeconds ?? (length * 60) / tempo, 3, 20) };
  }
  // Only playback this call starts is stopped afterwards.
  const session = await cmd('get_session_info', {}).catch(() => null);
  const started = await play(cmd, session, barToBeats(bar, beatsPerBarOfLive(session)), restore);
  return { started, section: `from bar ${bar}`, waitSeconds: clamp(listenSeconds ?? 4, 2, 20) };
}

async function play(cmd, session, beats, restore) {
  const wasPlaying = session?.is_playing === true;
  if (!wasPlaying) restore.unshift({ what: 'playback', type: 'stop_playback', params: {} });
  await cmd('play_from', { beats });
  return !wasPlaying;
}

// Runs every put-back; the sentences of those that failed.
export async function putBack(cmd, restore) {
  const failed = [];
  for (const step of restore) {
    await cmd(step.type, step.params).catch((error) => failed.push(`could not put back ${step.what} (${messageOf(error)})`));
  }
  return failed;
}

// Reads again while every instance still reads silence (the section not yet sounding).
async function readWhileQuiet(store, clock) {
  let readings = await liveReadings(store, clock);
  const quiet = () => readings.length > 0 && readings.every((file) => !(numberOr(file?.meters?.lufs?.momentary, -Infinity) >= QUIET_LUFS));
  for (let n = 0; n < QUIET_REREADS && quiet(); n += 1) {
    await clock.sleep(REREAD_MS);
    readings = await liveReadings(store, clock);
  }
  return readings;
}

// → {all: the fresh live readings, section}; with a put-back that failed,
// also put_back_failed, or that sentence added to the error.
export async function listen(store, cmd, options = {}, clock = pageClock) {
  const restore = [];
  let outcome;
  try {
    const started = await startSection(cmd, options, restore);
    if (started) await clock.sleep(started.waitSeconds * 1000);
    const all = await readWhileQuiet(store, clock);
    if (!all.length) throw new Error(NO_INSTANCE);
    outcome = { all, section: started?.section ?? null };
  } catch (error) {
    const failed = await putBack(cmd, restore);
    if (failed.length) throw new Error(`${messageOf(error)} (and Tessiva ${failed.join('; ')})`);
    throw error;
  }
  const failed = await putBack(cmd, restore);
  if (failed.length) outcome.put_back_failed = `Tessiva ${failed.join('; ')}.`;
  return outcome;
}

// Starts the section for a measurement without waiting: whether it started playback.
export async function startForJudging(cmd, options = {}) {
  const started = await startSection(cmd, options, []);
  if (started) return started.started;
  const session = await cmd('get_session_info', {});
  if (session?.is_playing !== true) throw new Error(NOT_PLAYING);
  return false;
}
