// mix_check: the mix check of what every instance hears, with the faders.
import { mixCheck } from '../../mix/mixCheck.js';
import { listen } from '../../plexarium/listen.js';
import { withFaders } from '../../plexarium/liveFiles.js';
import { pageClock } from '../shared/clock.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, names, pick, sectionOf, storeOf } from './common.js';
import { fitMixCheck } from './mixCheckFit.js';

export const makeMixCheck = (context) => defineTool({
  name: 'mix_check',
  description: 'Check the mix as Plexarium hears it on every part and the bus: mud, harshness, phase, width, depth, a low-mid stack, parts that cancel, and collisions (two parts fighting in one band) each marked with a fix: duck, mirror_eq or timing. On the bus it flags only true peak over 0 dBTP and a collapsed crest (no headroom rule). Per-band width needs Plexarium 0.16.0 or later. Live must be playing (or pass range or play_from_bar).',
  input_schema: { type: 'object', properties: pick(['bus', 'heroes', 'range', 'play_from_bar', 'listen_seconds']) },
  async run(input) {
    const heard = await listen(storeOf(context), context.cmd, sectionOf(input), context.clock ?? pageClock);
    const readings = await withFaders(context.cmd, heard.all, busOf(input));
    const out = { instances: heard.all.map((file) => file.instance), section: heard.section, ...mixCheck(readings, { heroes: names(input?.heroes) }) };
    if (heard.put_back_failed) out.put_back_failed = heard.put_back_failed;
    return fitMixCheck(out);
  },
});
