// Serves the fake providers for the standalone's tool-list test: each answers
// one turn that ends at once. Prints "anthropic=<url>", "openai=<url>" and
// "ready"; when a line names the page's report, checks that the first
// request to each carried the page's whole tool list in its declared order
// (Anthropic tools, OpenAI functions), prints "ok: …" or the problems and
// exits (0 or 1).
//   node serveToolList.js
import { createToolbox } from '../../src/assistant/tools/framework/toolbox.js';
import { toolMakers } from '../../src/assistant/tools/registry.js';
import { anthropicMessage, openaiCompletion, textBlock } from './providers.js';
import { judgeReportOnLine, serveFakes } from './serveFakes.js';

const expected = createToolbox({ send: async () => null, makers: toolMakers }).assistantTools().map((t) => t.name);
const fakes = await serveFakes({ anthropic: [anthropicMessage([textBlock('These.')])], openai: [openaiCompletion({ content: 'These.' })] });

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

judgeReportOnLine(fakes, (report) => {
  const chars = JSON.stringify(fakes.anthropic.requests[0]?.body?.tools ?? []).length;
  return { problems: problemsOf(report), ok: `ok: ${expected.length} tools in order on both providers, ${chars} characters of Anthropic declarations` };
});
