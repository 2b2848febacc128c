// plexarium_live: what each sibling instance publishes now.
import { list } from '../../../bridge/read.js';
import { liveReadings } from '../../plexarium/liveFiles.js';
import { NO_INSTANCE } from '../../plexarium/texts.js';
import { pageClock } from '../shared/clock.js';
import { flagOr, textOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { storeOf } from './common.js';

// The fresh instances whose name contains instance (ignoring case).
export async function freshInstances(store, clock, instance) {
  const wanted = textOr(instance).trim().toLowerCase();
  const files = (await liveReadings(store, clock)).filter((file) => String(file.instance ?? '').toLowerCase().includes(wanted));
  if (!files.length) throw new Error(NO_INSTANCE);
  return files;
}

export const instanceSchema = { type: 'string', description: 'Only instances whose name contains this (any case).' };

export const makePlexariumLive = (context) => defineTool({
  name: 'plexarium_live',
  description: 'Read what each Plexarium instance hears right now: transport, meters (LUFS, true peak, crest, correlation), the seven bands and trouble frequencies; detail adds the third-octave levels. Live must be playing for meaningful numbers.',
  input_schema: {
    type: 'object',
    properties: { instance: instanceSchema, detail: { type: 'boolean', description: 'Include the third-octave levels.' } },
  },
  async run(input) {
    const files = await freshInstances(storeOf(context), context.clock ?? pageClock, input?.instance);
    return files.map((file) => {
      const out = {
        instance: file.instance, version: file.version ?? null, playing: file.transport?.playing === true,
        bar: file.transport?.bar ?? null, meters: file.meters ?? null, bands: list(file.bands), trouble: list(file.trouble),
      };
      if (flagOr(input?.detail)) out.thirds = list(file.thirds);
      return out;
    });
  },
});
