// node bench/listeningTools.mjs: what one call of the longer listening tools
// costs on the fake set: Live commands sent, seconds of waiting (in the fake
// analyser's time, which is what a producer sits through), exchange-file
// calls. Figures, not assertions.
import { contextOf } from '../tests/fakes/plexarium/listeningWorld.js';
import { setWorld } from '../src/assistant/tools/listening/fixtureSet.js';
import { mixWorld } from '../src/assistant/tools/listening/fixtureMix.js';
import { makeMixContribution } from '../src/assistant/tools/listening/mixContribution.js';
import { makeMixFix } from '../src/assistant/tools/listening/mixFix.js';
import { makeMixCheck } from '../src/assistant/tools/listening/mixCheckTool.js';

async function measure(label, w, run) {
  await w.clock.sleep(300);
  const commands = w.live.calls.length;
  const files = w.exchange.calls.length;
  const start = w.clock.now();
  const began = performance.now();
  const out = await run();
  const cpu = performance.now() - began;
  const types = {};
  for (const { type } of w.live.calls.slice(commands)) types[type] = (types[type] ?? 0) + 1;
  console.log(`${label}: ${w.live.calls.length - commands} Live commands ${JSON.stringify(types)}, `
    + `${((w.clock.now() - start) / 1000).toFixed(1)} s waited, ${w.exchange.calls.length - files} exchange-file calls, ${cpu.toFixed(0)} ms of page time`);
  return out;
}

const four = setWorld();
const parts = await measure('mix_contribution, 4 parts, seconds 16', four, () => makeMixContribution(contextOf(four)).run({}));
console.log(`  parts ${parts.parts.map((p) => p.part).join(', ')}`);
const short = setWorld();
await measure('mix_contribution, 4 parts, seconds 4', short, () => makeMixContribution(contextOf(short)).run({ seconds: 4 }));

const two = mixWorld({ names: ['Kick', 'Bass', 'Keys', 'Pad'] });
await two.clock.sleep(300);
const clashes = (await makeMixCheck(contextOf(two)).run({})).collisions;
console.log(`mix_fix set: ${clashes.length} collisions (${clashes.map((c) => `${c.who.join('+')} ${c.fix ?? 'general'}`).join('; ')})`);
const fixed = await measure('mix_fix, cut -4 dB', two, () => makeMixFix(contextOf(two)).run({ cut_db: -4 }));
console.log(`  kept ${fixed.kept.length}, reverted ${fixed.reverted.length}, proposals ${fixed.proposals.length}`);
