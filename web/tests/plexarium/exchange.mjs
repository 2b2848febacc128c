// node tests/plexarium/exchange.mjs <plexarium_exchange_cli>: the page's
// exchange modules over the real tessivaPlexarium and real folders in a
// temporary HOME, with the fake publisher running as its own program there.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { requestCapture } from '../../src/assistant/plexarium/capture.js';
import { plexariumFiles } from '../../src/assistant/plexarium/files.js';
import { busFile, liveReadings, toReading } from '../../src/assistant/plexarium/liveFiles.js';
import { exchangeKit, until } from './exchangeKit.mjs';

const { nativeFunction, publisher, close } = await exchangeKit(process.argv[2]);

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
  await close();
}
