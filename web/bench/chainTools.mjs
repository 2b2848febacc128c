// node bench/chainTools.mjs: what the tool list costs every model request
// (the declarations in each provider's form, per request and per 24-request
// turn), and the Live commands the chain tools send on the template set.
import { declarationOf } from '../src/assistant/tools/framework/assistantTool.js';
import { makeAssistantCommand } from '../src/assistant/tools/framework/assistantCommand.js';
import { CHAIN_TOOL_NAMES } from '../src/assistant/tools/framework/toolNames.js';
import { createToolbox } from '../src/assistant/tools/framework/toolbox.js';
import { toolMakers } from '../src/assistant/tools/registry.js';
import { makeChainLint } from '../src/assistant/tools/chains/chainLint.js';
import { makeChainRecipe } from '../src/assistant/tools/chains/chainRecipe.js';
import { fixturePath, startFakeLive } from '../tests/fakes/liveKit/fakeLive.js';
import { scriptTransport } from '../tests/fakes/liveKit/scriptTransport.js';

const TURN_REQUESTS = 24;
const tools = createToolbox({ send: async () => null, makers: toolMakers }).assistantTools();
const anthropic = tools.map(declarationOf);
const openai = anthropic.map(({ name, description, input_schema }) => ({ type: 'function', function: { name, description, parameters: input_schema } }));
console.log(`declarations of the ${tools.length} tools registered here (the whole list is 79, 92 with the sibling tools)`);
for (const [provider, form] of [['Anthropic tools', anthropic], ['OpenAI functions', openai]]) {
  const chars = JSON.stringify(form).length;
  console.log(`  ${provider.padEnd(18)} ${chars} characters (~${Math.round(chars / 4)} tokens) per request, ${chars * TURN_REQUESTS} (~${Math.round((chars * TURN_REQUESTS) / 4)} tokens) per ${TURN_REQUESTS}-request turn`);
}
console.log(`  chain tools: ${anthropic.filter((d) => CHAIN_TOOL_NAMES.includes(d.name)).map((d) => `${d.name} ${JSON.stringify(d).length}`).join(', ')} characters`);

// Each run on a fresh template set, so every count starts from the same chains.
async function commandsOf(make, input) {
  const live = await startFakeLive({ set: fixturePath('template.json') });
  const transport = await scriptTransport(live.scriptPort);
  let count = 0;
  const cmd = makeAssistantCommand((type, params) => { count += 1; return transport.send(type, params); });
  try {
    await make({ cmd }).run(input);
    return count;
  } finally {
    transport.close();
    await live.stop();
  }
}

console.log('commands per call on the template set (14 tracks, 2 returns)');
for (const [label, make, input] of [
  ['chain_recipe, dry run', makeChainRecipe, { track_name: 'Top Bass', dry_run: true }],
  ['chain_recipe, the run', makeChainRecipe, { track_name: 'Top Bass' }],
  ['chain_recipe, model EQ in a rack', makeChainRecipe, { track_name: 'Top Bass', like: 'Mid Bass', dry_run: true }],
  ['chain_lint', makeChainLint, {}],
  ['chain_lint with 2 levels', makeChainLint, { levels: [{ match: '/^kick/', db: -6 }, { match: 'Lead Vox', db: -3 }] }],
]) console.log(`  ${label.padEnd(34)} ${await commandsOf(make, input)}`);
