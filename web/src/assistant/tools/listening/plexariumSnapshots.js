// plexarium_snapshots: the saved references, one read, or one compared.
import { checkPart } from '../../mix/partCheck.js';
import { compareReadings } from '../../mix/references.js';
import { liveReadings, toReading } from '../../plexarium/liveFiles.js';
import { findSnapshot, snapshotFiles, snapshotReading } from '../../plexarium/snapshots.js';
import { pageClock } from '../shared/clock.js';
import { textOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { same, storeOf } from './common.js';

const finite = (x) => (typeof x === 'number' && Number.isFinite(x) ? x : null);
const roundTo = (x, places) => (finite(x) === null ? null : Math.round(x * 10 ** places) / 10 ** places);

export const makePlexariumSnapshots = (context) => defineTool({
  name: 'plexarium_snapshots',
  description: "Plexarium's saved snapshots (references and captures): with no name the list; with name that snapshot's reading (loudness, true peak, tone, width, depth); with compare_to too, how a live instance (or another snapshot) of that name differs from it, band by band.",
  input_schema: {
    type: 'object',
    properties: {
      name: { type: 'string', description: 'The snapshot to read (exact, else the first containing it).' },
      compare_to: { type: 'string', description: 'A live instance, or else a snapshot, to compare with it.' },
    },
  },
  async run(input) {
    const store = storeOf(context);
    const name = textOr(input?.name).trim();
    if (!name) {
      return (await snapshotFiles(store)).map((file) => ({
        name: file.name, created: file.created ?? null, source: file.source ?? null,
        lufsI: roundTo(file.lufsI, 1), lufsS: roundTo(file.lufsS, 1), correlation: roundTo(file.correlation, 2),
      }));
    }
    const file = await findSnapshot(store, name);
    const reading = snapshotReading(file);
    const other = textOr(input?.compare_to).trim();
    if (!other) {
      return { name: file.name, source: file.source ?? null, lufs: reading.lufs, truePeakDb: roundTo(reading.truePeakDb, 1), reading: checkPart(reading) };
    }
    const live = (await liveReadings(store, context.clock ?? pageClock)).find((f) => same(f.instance, other));
    const mine = live ? toReading(live) : snapshotReading(await findSnapshot(store, other));
    return { mine: mine.name, reference: file.name, ...compareReadings(mine, reading) };
  },
});
