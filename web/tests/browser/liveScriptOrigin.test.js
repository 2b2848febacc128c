import http from 'node:http';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startFakeLive } from '../fakes/liveKit/index.js';
import { launchChromium } from './chromium.js';

// Any web page the user visits can post to a loopback port. Here a page from
// another origin posts a text/plain form whose body holds a command to the
// Remote Script running in the fake Live: the command must not run.
let live;
let attacker;
let browser;

// The page an attacker would serve: a form posted as soon as it loads.
function attackPage(scriptPort) {
  const command = '{"type": "set_tempo", "params": {"tempo": 99, "pad": "';
  const padding = ' '.repeat(2 * 8192); // past the script's first read
  return `<!doctype html><meta charset="utf-8"><body>
    <form id="f" method="POST" enctype="text/plain" action="http://127.0.0.1:${scriptPort}/">
      <input type="hidden" id="field" value='"}}'>
    </form>
    <script>
      document.getElementById('field').name = ${JSON.stringify(padding + command)};
      document.getElementById('f').submit();
    </script>`;
}

beforeAll(async () => {
  live = await startFakeLive();
  attacker = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' }).end(attackPage(live.scriptPort));
  });
  await new Promise((resolve) => attacker.listen(0, '127.0.0.1', resolve));
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  attacker?.close();
  await live?.stop();
});

it('refuses a form posted by a page of another origin, and runs nothing of its body', async () => {
  const page = await browser.context.newPage();
  const posted = page.waitForEvent('requestfinished', { predicate: (r) => r.method() === 'POST' })
    .catch(() => null);
  const failed = page.waitForEvent('requestfailed', { predicate: (r) => r.method() === 'POST' });
  await page.goto(`http://127.0.0.1:${attacker.address().port}/`);
  const request = await Promise.race([failed, posted]);
  expect(request?.method()).toBe('POST'); // the browser did send it, and got no answer
  expect(request.postData()).toContain('"set_tempo"');
  await page.close();

  const { log } = await live.op('log');
  expect(log.some((line) => line.includes('refused a connection that speaks HTTP'))).toBe(true);
  const { journal, undo_steps: undoSteps } = await live.op('journal');
  expect({ journal, undoSteps }).toEqual({ journal: [], undoSteps: 0 });
});
