// What the listening tools share: their common inputs, the file store they
// read, and the put-back that runs however a tool ends.
import { list } from '../../../bridge/read.js';
import { plexariumFiles } from '../../plexarium/files.js';
import { putBack, startForJudging } from '../../plexarium/listen.js';
import { numberOr, textOr } from '../shared/inputs.js';

export const clamp = (x, lo, hi) => Math.min(hi, Math.max(lo, x));
export const messageOf = (error) => (error instanceof Error ? error.message : String(error));
export const same = (a, b) => String(a ?? '').trim().toLowerCase() === String(b ?? '').trim().toLowerCase();

let pageStore = null;
// The page's store, made on first use so that a test passes its own.
export const storeOf = (context) => context.store ?? (pageStore ??= plexariumFiles());

export const names = (x) => list(x).filter((n) => typeof n === 'string' && n.trim()).map((n) => n.trim());

export const listeningSchema = {
  bus: { type: 'string', description: "The mix-bus Plexarium instance's name, when it is not called master or main." },
  range: { type: 'string', enum: ['loop'], description: 'loop: play just the loop brace (select a range in Live, Ctrl+L) and judge that' },
  play_from_bar: { type: 'integer', minimum: 1, description: 'Play from this bar before listening.' },
  listen_seconds: { type: 'number', description: 'How long to let it play before reading (3-20 s).' },
  heroes: { type: 'array', items: { type: 'string' }, description: 'the main-character part(s), by Plexarium instance name' },
};

export const pick = (keys) => Object.fromEntries(keys.map((key) => [key, listeningSchema[key]]));

// The section options listen and startForJudging take, read from the model's input.
export function sectionOf(input) {
  const bar = numberOr(input?.play_from_bar, null);
  const seconds = numberOr(input?.listen_seconds, null);
  const options = {};
  if (input?.range === 'loop') options.range = 'loop';
  if (bar !== null && bar >= 1) options.play_from_bar = Math.round(bar);
  if (seconds !== null) options.listen_seconds = seconds;
  return options;
}
export const startsPlayback = (options) => options.range === 'loop' || options.play_from_bar !== undefined;
export const busOf = (input) => textOr(input?.bus).trim();

// Put-backs, newest first; `add` gives a handle that `settle` runs early.
export function putBacks(cmd) {
  const steps = [];
  return {
    add(what, type, params) {
      const step = { what, type, params };
      steps.unshift(step);
      return step;
    },
    // Kept in the list until it has run, so a failure is tried again and said.
    async settle(step) {
      await cmd(step.type, step.params);
      steps.splice(steps.indexOf(step), 1);
    },
    // Dropped without running: the change stays.
    keep(step) {
      steps.splice(steps.indexOf(step), 1);
    },
    run: () => putBack(cmd, steps.splice(0)),
  };
}

// body (putBacks) → result; whatever happens the put-backs run, and one
// that fails is said: in the error, or as put_back_failed in the result.
export async function restoring(cmd, body) {
  const back = putBacks(cmd);
  let result;
  try {
    result = await body(back);
  } catch (error) {
    const failed = await back.run();
    if (failed.length) throw new Error(`${messageOf(error)} (and Tessiva ${failed.join('; ')})`);
    throw error;
  }
  const failed = await back.run();
  if (failed.length) return { ...result, put_back_failed: `Tessiva ${failed.join('; ')}.` };
  return result;
}

// Starts the section for a measurement; playback it started and a loop
// switch it turned on go to the put-backs.
export async function startMeasuring(cmd, options, back) {
  const loopWasOn = options.range === 'loop' ? (await cmd('get_session_info', {}))?.loop === true : true;
  let started;
  try {
    started = await startForJudging(cmd, options);
  } finally {
    if (!loopWasOn) back.add('the loop switch', 'set_loop', { on: false });
  }
  if (started) back.add('playback', 'stop_playback', {});
  return started;
}
