// node tests/plexarium/exchange.mjs <plexarium_exchange_cli>: the page's
// exchange modules over the real tessivaPlexarium and real folders in a
// temporary HOME, with the fake publisher running as its own program there.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { requestCapture } from '../../src/assistant/plexarium/capture.js';
import { plexariumFiles } from '../../src/assistant/plexarium/files.js';
import { busFile, liveReadings, toReading } from '../../src/assistant/plexarium/liveFiles.js';
import { pageClock } from '../../src/assistant/tools/shared/clock.js';

const cli = process.argv[2];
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

async function until(what, test, ms = 15000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${what}`);
    await pageClock.sleep(50);
  }
}

try {
  const store = plexariumFiles(nativeFunction());
  assert.deepEqual(await store.list('live'), [], 'no folders yet');
  await publisher({ instances: [{ id: 'bus', name: 'Master', db: -30 }, { id: 'bass', name: 'Bass', db: -24 }] });

  const files = await until('both instances', async () => {
    const fresh = await liveReadings(store);
    return fresh.length === 2 ? fresh : null;
  });
  assert.equal(busFile(files).instance, 'Master');
  assert.equal(toReading(files.find((f) => f.instance === 'Bass')).thirds.length, 31);

  // The publisher rewrites every 250 ms: no read finds a file missing or half written.
  for (let n = 0; n < 200; n += 1) assert.equal((await liveReadings(store)).length, 2, `read ${n}`);

  const reading = await requestCapture(store, 'Master', 'Tessiva end to end', 1, false, { randomUUID });
  assert.equal(reading.name, 'Tessiva end to end');
  assert.ok(Math.abs(reading.thirds.find((t) => t.hz === 1000).db + 30) < 1, 'the capture reads as the instance plays');
  assert.deepEqual(await store.list('requests'), []);
  assert.deepEqual(await store.list('snapshots'), []);
  console.log('plexarium exchange: ok');
} finally {
  for (const child of children) child.kill();
  await fs.rm(home, { recursive: true, force: true });
}
