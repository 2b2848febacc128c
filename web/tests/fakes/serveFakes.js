// The two fake providers for a test outside node's own process (the
// plug-in's web view), and the check of the page's report that ends it.
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { startFakeProvider } from './providers.js';

// Both fakes on 127.0.0.1, scripted with answers {anthropic: [...], openai: [...]}.
// Prints "anthropic=<url>", "openai=<url>" and "ready".
export async function serveFakes(answers) {
  const fakes = { anthropic: await startFakeProvider('anthropic'), openai: await startFakeProvider('openai') };
  fakes.anthropic.answer(...answers.anthropic);
  fakes.openai.answer(...answers.openai);
  console.log(`anthropic=${fakes.anthropic.url}`);
  console.log(`openai=${fakes.openai.url}`);
  console.log('ready');
  return fakes;
}

// When a line arrives on standard input, the report in the file it names
// goes to judge (report) → {problems, ok}; prints ok or the problems and
// exits 0 or 1. Exits 1 when standard input closes first.
export function judgeReportOnLine(fakes, judge) {
  const finish = async (code) => {
    await fakes.anthropic.close();
    await fakes.openai.close();
    process.exit(code);
  };
  const input = createInterface({ input: process.stdin });
  input.on('line', async (file) => {
    let verdict;
    try {
      verdict = await judge(JSON.parse(readFileSync(file.trim(), 'utf8')));
    } catch (error) {
      verdict = { problems: [`the report cannot be read: ${error.message}`] };
    }
    console.log(verdict.problems.length === 0 ? verdict.ok : verdict.problems.join('\n'));
    finish(verdict.problems.length === 0 ? 0 : 1);
  });
  input.on('close', () => finish(1));
}
