// What the end-to-end programs over the real exchange share: a temporary
// HOME, the native function's program answering on stdin/stdout, the fake
// publisher as its own program there, and a wait for a condition.
import { spawn } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { pageClock } from '../../src/assistant/tools/shared/clock.js';

export async function exchangeKit(cli) {
  const home = await fs.mkdtemp(path.join(os.tmpdir(), 'tessiva-plexarium-'));
  const env = { ...process.env, HOME: home };
  const children = [];

  // One answer line per request line, in order.
  function nativeFunction() {
    const child = spawn(cli, [], { env, stdio: ['pipe', 'pipe', 'inherit'] });
    children.push(child);
    const waiting = [];
    readline.createInterface({ input: child.stdout }).on('line', (line) => waiting.shift()(JSON.parse(line)));
    return (options) => new Promise((resolve) => {
      waiting.push(resolve);
      child.stdin.write(`${JSON.stringify(options)}\n`);
    });
  }

  function publisher(config) {
    const here = path.dirname(new URL(import.meta.url).pathname);
    const child = spawn(process.execPath, [path.join(here, '../fakes/plexarium/fakePublisher.js'), JSON.stringify(config)], { env, stdio: ['ignore', 'pipe', 'inherit'] });
    children.push(child);
    return new Promise((resolve) => readline.createInterface({ input: child.stdout }).on('line', (line) => line === 'ready' && resolve(child)));
  }

  async function close() {
    for (const child of children) child.kill();
    await fs.rm(home, { recursive: true, force: true });
  }

  return { home, nativeFunction, publisher, close };
}

export async function until(what, test, ms = 15000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${what}`);
    await pageClock.sleep(50);
  }
}
