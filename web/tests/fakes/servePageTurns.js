// Serves the fake providers for a test outside node's own process (the
// plug-in's web view): both fakes on 127.0.0.1, scripted for pageTurns.js.
// Prints "anthropic=<url>", "openai=<url>" and "ready"; then, each time a
// line arrives on standard input, checks the page's report in the file that
// line names against what the fakes saw, prints "ok: …" or the problems and
// exits (0 or 1). Ends too when standard input closes.
//   node servePageTurns.js
import { PAGE_TURN_ANSWERS, checkPageTurns } from './pageTurnsPlan.js';
import { judgeReportOnLine, serveFakes } from './serveFakes.js';

const fakes = await serveFakes(PAGE_TURN_ANSWERS);

const dropped = () => Promise.race([
  Promise.all([fakes.anthropic.heldClosed(), fakes.openai.heldClosed()]).then(() => true),
  new Promise((resolve) => { setTimeout(() => resolve(false), 10000).unref(); }),
]);

judgeReportOnLine(fakes, async (report) => {
  if (!(await dropped())) console.log('a request the page stopped was still open 10 s later');
  const problems = checkPageTurns(report, fakes);
  if (fakes.anthropic.pending() + fakes.openai.pending() > 0) problems.push('the page asked less than the fakes were scripted for');
  const runtime = fakes.anthropic.requests[0]?.headers['x-stainless-runtime'];
  return { problems, ok: `ok: the page at ${report.origin}, the Anthropic client as ${runtime}` };
});
