// mix_target: EQ moves that bring the mix bus toward a reference, step by step.
import { nameOf } from '../../mix/readings.js';
import { movesToward, referenceAverage } from '../../mix/references.js';
import { applyEqMoves } from '../../plexarium/eqMoves.js';
import { listen } from '../../plexarium/listen.js';
import { busFile, toReading } from '../../plexarium/liveFiles.js';
import { references } from '../../plexarium/snapshots.js';
import { pageClock } from '../shared/clock.js';
import { flagOr, numberOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, clamp, names, pick, sectionOf, storeOf } from './common.js';
import { APPLY_NEXT, ON_TARGET } from './texts.js';

export const makeMixTarget = (context) => defineTool({
  name: 'mix_target',
  description: "Moves that bring the mix toward a reference snapshot (or the average of several): per region the difference and an EQ step on the part that carries it. With apply it makes them on an EQ Eight in front of each part's Plexarium, one fixed band per region, so passes add up; then listen and run it again. Live must be playing (or pass range or play_from_bar).",
  input_schema: {
    type: 'object',
    properties: {
      reference: { anyOf: [{ type: 'string' }, { type: 'array', items: { type: 'string' } }], description: 'Snapshot name, or several to average.' },
      apply: { type: 'boolean', description: 'Make the moves.' },
      max_step_db: { type: 'number', description: 'Largest step per move (default 2.5 dB).' },
      ...pick(['bus', 'range', 'play_from_bar', 'listen_seconds']),
    },
    required: ['reference'],
  },
  async run(input) {
    const store = storeOf(context);
    const wanted = typeof input?.reference === 'string' ? names([input.reference]) : names(input?.reference);
    if (!wanted.length) throw new Error('reference names a snapshot (or a list of them)');
    const refs = await references(store, wanted);
    const heard = await listen(store, context.cmd, sectionOf(input), context.clock ?? pageClock);
    const bus = busFile(heard.all, busOf(input));
    const mix = toReading(bus, bus.instance);
    const target = referenceAverage(mix, refs);
    const parts = heard.all.filter((file) => file !== bus).map((file) => toReading(file, bus.instance));
    const step = clamp(numberOr(input?.max_step_db, 2.5), 0.5, 6);
    const toward = movesToward(mix, target, parts, step);
    const out = { mix: bus.instance, target: nameOf(target), section: heard.section, ...toward };
    if (toward.moves.length && flagOr(input?.apply)) out.applied = await applyEqMoves(context.cmd, toward.moves);
    else out.next = toward.moves.length ? APPLY_NEXT : ON_TARGET;
    return out;
  },
});
