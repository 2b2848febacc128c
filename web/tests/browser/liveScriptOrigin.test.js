import { spawn } from 'node:child_process';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchChromium } from './chromium.js';

// Any web page the user visits can post to a loopback port. Here a page from
// another origin posts a text/plain form whose body holds a command to the
// Remote Script running in the fake Live: the command must not run.
const here = path.dirname(fileURLToPath(import.meta.url));
const hostProgram = path.resolve(here, '../../../live/tests/fake_live/fake_live_host.py');

let live;
let control;
let controlLines;
let ports;
let attacker;
let browser;

function startFakeLive() {
  const child = spawn('python3', ['-B', hostProgram, '--tick-ms', '20'], {
    env: { ...process.env, TESSIVA_LIVE_PORT: '0', PYTHONDONTWRITEBYTECODE: '1' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((resolve, reject) => {
    const found = {};
    const lines = readline.createInterface({ input: child.stdout });
    lines.on('line', (line) => {
      if (line === 'ready') resolve({ child, found });
      const [key, value] = line.split('=');
      if (value) found[key] = Number(value);
    });
    child.on('exit', (code) => reject(new Error(`The fake Live ended with ${code} before it was ready.`)));
  });
}

async function op(name, keys = {}) {
  const reply = new Promise((resolve) => controlLines.once('line', (line) => resolve(JSON.parse(line))));
  control.write(`${JSON.stringify({ op: name, ...keys })}\n`);
  const answer = await reply;
  expect(answer.ok, JSON.stringify(answer)).toBe(true);
  return answer;
}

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
  const started = await startFakeLive();
  live = started.child;
  ports = started.found;
  control = net.connect(ports.TESSIVA_FAKE_CONTROL_PORT, '127.0.0.1');
  controlLines = readline.createInterface({ input: control });
  attacker = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html' }).end(attackPage(ports.TESSIVA_LIVE_PORT));
  });
  await new Promise((resolve) => attacker.listen(0, '127.0.0.1', resolve));
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  attacker?.close();
  control?.end();
  if (live && live.exitCode === null) {
    const ended = new Promise((resolve) => live.once('exit', resolve));
    live.kill();
    await ended;
  }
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

  const { log } = await op('log');
  expect(log.some((line) => line.includes('refused a connection that speaks HTTP'))).toBe(true);
  const { journal, undo_steps: undoSteps } = await op('journal');
  expect({ journal, undoSteps }).toEqual({ journal: [], undoSteps: 0 });
});
