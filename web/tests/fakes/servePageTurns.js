// Serves the fake providers for a test outside node's own process (the
// plug-in's web view): both fakes on 127.0.0.1, scripted for pageTurns.js.
// Prints "anthropic=<url>", "openai=<url>" and "ready"; then, each time a
// line arrives on standard input, checks the page's report in the file that
// line names against what the fakes saw, prints "ok: …" or the problems and
// exits (0 or 1). Ends too when standard input closes.
//   node servePageTurns.js
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { PAGE_TURN_ANSWERS, checkPageTurns } from './pageTurnsPlan.js';
import { startFakeProvider } from './providers.js';

const fakes = { anthropic: await startFakeProvider('anthropic'), openai: await startFakeProvider('openai') };
fakes.anthropic.answer(...PAGE_TURN_ANSWERS.anthropic);
fakes.openai.answer(...PAGE_TURN_ANSWERS.openai);
console.log(`anthropic=${fakes.anthropic.url}`);
console.log(`openai=${fakes.openai.url}`);
console.log('ready');

const finish = async (code) => {
  await fakes.anthropic.close();
  await fakes.openai.close();
  process.exit(code);
};

const input = createInterface({ input: process.stdin });
const dropped = () => Promise.race([
  Promise.all([fakes.anthropic.heldClosed(), fakes.openai.heldClosed()]).then(() => true),
  new Promise((resolve) => { setTimeout(() => resolve(false), 10000).unref(); }),
]);

input.on('line', async (file) => {
  let problems;
  if (!(await dropped())) console.log('a request the page stopped was still open 10 s later');
  let report;
  try {
    report = JSON.parse(readFileSync(file.trim(), 'utf8'));
    problems = checkPageTurns(report, fakes);
  } catch (error) {
    problems = [`the report cannot be read: ${error.message}`];
  }
  if (fakes.anthropic.pending() + fakes.openai.pending() > 0) problems.push('the page asked less than the fakes were scripted for');
  const runtime = fakes.anthropic.requests[0]?.headers['x-stainless-runtime'];
  console.log(problems.length === 0 ? `ok: the page at ${report.origin}, the Anthropic client as ${runtime}` : problems.join('\n'));
  finish(problems.length === 0 ? 0 : 1);
});
input.on('close', () => finish(1));
