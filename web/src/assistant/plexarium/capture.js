// Asking a sibling instance to capture a snapshot: a request file, then its
// answer file, polled until the capture's own length plus a margin.
import { pageClock } from '../tools/shared/clock.js';
import { readJson } from './liveFiles.js';
import { findSnapshot, snapshotFiles, snapshotReading } from './snapshots.js';
import { captureFailed, noTaker } from './texts.js';

const POLL_MS = 300;
const MARGIN_S = 30;
const SNAPSHOT_LOOKS = 5;

const defaultIds = () => globalThis.crypto.randomUUID();

// The files whose stored name is exactly name, looked for a few times: the
// sibling may answer before its snapshot file is listed.
async function savedAs(store, name, clock) {
  for (let look = 0; look < SNAPSHOT_LOOKS; look += 1) {
    const files = (await snapshotFiles(store)).filter((file) => file.name === name);
    if (files.length) return files;
    await clock.sleep(POLL_MS);
  }
  return [];
}

// → the snapshot's reading. Unless keep, the capture is removed afterwards,
// and only files stored under the name this request gave.
export async function requestCapture(store, target, name, seconds, keep = false, { clock = pageClock, randomUUID = defaultIds } = {}) {
  const id = randomUUID();
  await store.write('requests', `${id}.json`, JSON.stringify({ id, target, name, seconds }));
  const deadline = clock.now() + (seconds + MARGIN_S) * 1000;
  while (clock.now() < deadline) {
    const done = await readJson(store, 'requests', `${id}.done.json`);
    if (done) {
      await store.remove('requests', `${id}.done.json`);
      if (done.ok !== true) throw new Error(captureFailed(typeof done.error === 'string' ? done.error : ''));
      const saved = typeof done.snapshot === 'string' && done.snapshot ? done.snapshot : name;
      const files = await savedAs(store, saved, clock);
      if (!files.length) return snapshotReading(await findSnapshot(store, saved));
      if (!keep && saved === name) {
        for (const file of await store.list('snapshots')) {
          const stored = await readJson(store, 'snapshots', file).catch(() => null);
          if (stored?.name === name) await store.remove('snapshots', file);
        }
      }
      return snapshotReading(files[0]);
    }
    await clock.sleep(POLL_MS);
  }
  await store.remove('requests', `${id}.json`);
  throw new Error(noTaker(target));
}
