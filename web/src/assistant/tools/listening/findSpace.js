// find_space: where the mix has room, and where a part would fit.
import { audibleParts, nameOf } from '../../mix/readings.js';
import { roomFor, spaceMap } from '../../mix/space.js';
import { listen } from '../../plexarium/listen.js';
import { toReading } from '../../plexarium/liveFiles.js';
import { pageClock } from '../shared/clock.js';
import { textOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, pick, same, sectionOf, storeOf } from './common.js';
import { fewParts, noInstanceCalled } from './texts.js';

export const makeFindSpace = (context) => defineTool({
  name: 'find_space',
  description: 'Map where the mix has free room and where it is crowded (by frequency and position), and with part, where that part would fit. Needs Plexarium on the parts, not only the bus; Live must be playing (or pass range or play_from_bar).',
  input_schema: {
    type: 'object',
    properties: { part: { type: 'string', description: 'A Plexarium instance (part) to find room for.' }, ...pick(['bus', 'range', 'play_from_bar', 'listen_seconds']) },
  },
  async run(input) {
    const heard = await listen(storeOf(context), context.cmd, sectionOf(input), context.clock ?? pageClock);
    const readings = heard.all.map((file) => toReading(file, busOf(input)));
    const instances = readings.map(nameOf);
    if (readings.filter((r) => !r.bus).length < 2) throw new Error(fewParts(instances));
    const out = { section: heard.section, parts: audibleParts(readings).map(nameOf), ...spaceMap(readings) };
    const part = textOr(input?.part).trim();
    if (part) {
      const found = readings.find((r) => same(nameOf(r), part)) ?? readings.find((r) => nameOf(r).toLowerCase().includes(part.toLowerCase()));
      if (!found) throw new Error(noInstanceCalled(part, instances));
      out.fit = roomFor(found, readings);
    }
    return out;
  },
});
