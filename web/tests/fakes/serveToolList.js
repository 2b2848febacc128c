// Serves the fake providers for the standalone's tool-list test: each answers
// one turn that ends at once. Prints "anthropic=<url>", "openai=<url>" and
// "ready"; when a line names the page's report, checks that the first
// request to each carried the page's whole tool list in its declared order
// (Anthropic tools, OpenAI functions), prints "ok: …" or the problems and
// exits (0 or 1).
//   node serveToolList.js
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { createToolbox } from '../../src/assistant/tools/framework/toolbox.js';
import { toolMakers } from '../../src/assistant/tools/registry.js';
import { anthropicMessage, openaiCompletion, startFakeProvider, textBlock } from './providers.js';

const expected = createToolbox({ send: async () => null, makers: toolMakers }).assistantTools().map((t) => t.name);
const fakes = { anthropic: await startFakeProvider('anthropic'), openai: await startFakeProvider('openai') };
fakes.anthropic.answer(anthropicMessage([textBlock('These.')]));
fakes.openai.answer(openaiCompletion({ content: 'These.' }));
console.log(`anthropic=${fakes.anthropic.url}`);
console.log(`openai=${fakes.openai.url}`);
console.log('ready');

const finish = async (code) => {
  await fakes.anthropic.close();
  await fakes.openai.close();
  process.exit(code);
};

function problemsOf(report) {
  const problems = [];
  const same = (what, actual) => {
    if (JSON.stringify(actual) !== JSON.stringify(expected)) problems.push(`${what}: ${JSON.stringify(actual)}, not ${JSON.stringify(expected)}`);
  };
  same("the page's list", report.names);
  for (const provider of ['anthropic', 'openai']) if (report[provider] !== 'answered') problems.push(`${provider}: ${JSON.stringify(report[provider])}`);
  same('the Anthropic tools', fakes.anthropic.requests[0]?.body?.tools?.map((t) => t.name));
  same('the OpenAI functions', fakes.openai.requests[0]?.body?.tools?.map((t) => t.type === 'function' && t.function.name));
  return problems;
}

const input = createInterface({ input: process.stdin });
input.on('line', (file) => {
  let problems;
  try {
    problems = problemsOf(JSON.parse(readFileSync(file.trim(), 'utf8')));
  } catch (error) {
    problems = [`the report cannot be read: ${error.message}`];
  }
  const chars = JSON.stringify(fakes.anthropic.requests[0]?.body?.tools ?? []).length;
  console.log(problems.length === 0 ? `ok: ${expected.length} tools in order on both providers, ${chars} characters of Anthropic declarations` : problems.join('\n'));
  finish(problems.length === 0 ? 0 : 1);
});
input.on('close', () => finish(1));
