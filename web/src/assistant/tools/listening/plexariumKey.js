// plexarium_key: the key each instance hears.
import { isObject, list } from '../../../bridge/read.js';
import { pageClock } from '../shared/clock.js';
import { defineTool } from '../framework/assistantTool.js';
import { storeOf } from './common.js';
import { freshInstances, instanceSchema } from './plexariumLive.js';
import { NO_KEY, SHORT_KEY } from './texts.js';

const PITCHES = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'];
const finite = (x) => (typeof x === 'number' && Number.isFinite(x) ? x : null);
const roundTo = (x, places) => (x === null ? null : Math.round(x * 10 ** places) / 10 ** places);

function strongest(chroma) {
  const shares = list(chroma).slice(0, 12).map((x) => Math.max(0, finite(x) ?? 0));
  const total = shares.reduce((a, b) => a + b, 0);
  return shares.map((x, i) => ({ name: PITCHES[i], share: total > 0 ? x / total : 0 }))
    .sort((a, b) => b.share - a.share).slice(0, 5).map((p) => `${p.name} ${Math.round(p.share * 100)}%`);
}

export function keyReading(file) {
  const key = file.key;
  if (!isObject(key)) return { instance: file.instance, version: file.version ?? null, note: NO_KEY };
  const heard = finite(key.heardSeconds) ?? 0;
  const out = {
    instance: file.instance,
    key: typeof key.name === 'string' ? key.name : null,
    runner_up: typeof key.runnerUp === 'string' ? key.runnerUp : null,
    fit: roundTo(finite(key.correlation), 2),
    margin: roundTo(finite(key.margin), 3),
    heard_seconds: Math.round(heard),
    strongest: strongest(key.chroma),
  };
  if (heard < 8) out.note = SHORT_KEY;
  return out;
}

export const makePlexariumKey = (context) => defineTool({
  name: 'plexarium_key',
  description: 'The key each Plexarium instance hears, with the runner-up, how well it fits and the strongest pitch classes. Needs Plexarium 0.12.0 and Live playing; a sustained, modal or drone-heavy piece can read as its relative key.',
  input_schema: { type: 'object', properties: { instance: instanceSchema } },
  async run(input) {
    return (await freshInstances(storeOf(context), context.clock ?? pageClock, input?.instance)).map(keyReading);
  },
});
