// mix_review: the mix bus against the references, read only.
import { mixCheck } from '../../mix/mixCheck.js';
import { corridor } from '../../mix/references.js';
import { listen } from '../../plexarium/listen.js';
import { busFile, toReading } from '../../plexarium/liveFiles.js';
import { references } from '../../plexarium/snapshots.js';
import { pageClock } from '../shared/clock.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, names, pick, sectionOf, storeOf } from './common.js';

export const makeMixReview = (context) => defineTool({
  name: 'mix_review',
  description: "Review the mix bus against Plexarium's reference snapshots (the named ones, else every reference the producer captured): how far from each, the ranges outside the references' corridor, and the mix check's first issues. Read-only: it changes nothing. Live must be playing (or pass range or play_from_bar).",
  input_schema: {
    type: 'object',
    properties: { references: { type: 'array', items: { type: 'string' }, description: 'Snapshot names (default: every reference).' }, ...pick(['bus', 'range', 'play_from_bar', 'listen_seconds']) },
  },
  async run(input) {
    const store = storeOf(context);
    const refs = await references(store, names(input?.references));
    const heard = await listen(store, context.cmd, sectionOf(input), context.clock ?? pageClock);
    const bus = busFile(heard.all, busOf(input));
    const readings = heard.all.map((file) => toReading(file, busOf(input)));
    return {
      mix: bus.instance,
      section: heard.section,
      ...corridor(toReading(bus, bus.instance), refs),
      also: mixCheck(readings).issues.slice(0, 6),
    };
  },
});
