// try_move: a mixer or device move judged by ear before and after; keep
// false auditions it and takes it back.
import { isObject, list } from '../../../bridge/read.js';
import { applyMixMoves } from '../../plexarium/mixMoves.js';
import { listen } from '../../plexarium/listen.js';
import { mixPicture, pictureChange } from '../../plexarium/picture.js';
import { pageClock } from '../shared/clock.js';
import { flagOr, numberOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, clamp, messageOf, names, pick, sectionOf, startsPlayback, storeOf } from './common.js';
import { NO_MOVES } from './texts.js';

// Takes back what a move did; the sentences of the actions Live refused.
export async function undoAll(cmd, undo) {
  const failed = [];
  for (const action of undo) await cmd(action.type, action.params).catch((e) => failed.push(`${action.type} ${JSON.stringify(action.params)} (${messageOf(e)})`));
  return failed;
}
export const notTakenBack = (failed) => `Tessiva could not take back: ${failed.join('; ')}`;

export const settleSeconds = (input) => clamp(numberOr(input?.listen_seconds, 4), 3, 20);

export const makeTryMove = (context) => defineTool({
  name: 'try_move',
  description: "Make mixer or device moves and judge them by Plexarium before and after: the change on the bus (loudness-matched: bands_matched_db is the tone with the level taken out), per part, and the issues gone and new. keep false auditions: the moves are taken back after the second reading. Live must be playing (or pass range or play_from_bar).",
  input_schema: {
    type: 'object',
    properties: {
      moves: {
        type: 'array',
        minItems: 1,
        items: { type: 'object', description: 'track_name, track_index, return_name or -1 for Main; and volume_db, pan, mute, send_index + send_db, or device_index with device_on or parameter + value / target_display.' },
      },
      keep: { type: 'boolean', description: 'Keep the moves (default true); false auditions them.' },
      ...pick(['heroes', 'bus', 'range', 'play_from_bar', 'listen_seconds']),
    },
    required: ['moves'],
  },
  async run(input) {
    const { cmd } = context;
    const store = storeOf(context);
    const clock = context.clock ?? pageClock;
    const moves = list(input?.moves);
    if (!moves.length || !moves.every(isObject)) throw new Error(NO_MOVES);
    const options = sectionOf(input);
    const bus = busOf(input);
    const heroes = names(input?.heroes);
    const keep = flagOr(input?.keep, true);
    const first = await listen(store, cmd, options, clock);
    const before = mixPicture(first.all, bus, heroes);
    const applied = await applyMixMoves(cmd, moves);
    let result = null;
    let error = null;
    try {
      if (!startsPlayback(options)) await clock.sleep(settleSeconds(input) * 1000);
      const second = await listen(store, cmd, options, clock);
      const after = mixPicture(second.all, bus, heroes);
      result = {
        section: first.section,
        moves: applied.done,
        kept: keep,
        change: pictureChange(before, after),
        before: { issues: before.issues.length, bus: before.bus && { lufs_short: before.bus.lufs_short, true_peak: before.bus.true_peak } },
      };
    } catch (caught) {
      error = caught;
    }
    const failed = error || !keep ? await undoAll(cmd, applied.undo) : [];
    if (error) throw new Error(`${messageOf(error)} (${failed.length ? notTakenBack(failed) : 'the moves were taken back'})`);
    if (failed.length) result.put_back_failed = notTakenBack(failed);
    return result;
  },
});
