// A stand-in for the sibling analyser: it publishes live/<id>.json for its
// instances every 250 ms from the level curves a test gives, and answers each
// requests/<uuid>.json after the capture's seconds with a snapshot (in the
// snapshot file's form) and then "<uuid>.done.json". An instance can answer
// ok false, late or never, and go stale.
//
// In Vitest: const p = fakePublisher({store: memoryStore(exchange), instances});
//   p.clock is a {now, sleep} whose sleep moves time on and lets the
//   publisher do what falls due meanwhile.
// As a program, over the real folders under HOME (real time):
//   node fakePublisher.js '<json of {instances: [{id, name, db, tilt?}], seconds?}>'
// or following a fake Live's mixer (tilt as {lo, hi}: a hump, see liveFollower.js):
//   node fakePublisher.js '{"live_control_port": n, "instances": [{id, name, of, db, hump?} | {id, name, bus: true}]}'
import { pathToFileURL } from 'node:url';
import { CENTRES, BANDS, powerSum } from '../../../src/assistant/mix/readings.js';
import { folderStore } from './publisherStores.js';
import { liveFollower } from './liveFollower.js';
import { controlClient } from '../liveKit/fakeLive.js';

const PUBLISH_MS = 250;
const STEP_MS = 50;
const RATE = 48000;
const BLOCK = 8192;
const THIRD_WIDTH = 2 ** (1 / 6) - 2 ** (-1 / 6);

const dbAt = (instance, seconds, hz) => {
  const level = typeof instance.db === 'function' ? instance.db(seconds) : instance.db;
  return level + (instance.tilt ? instance.tilt(hz) : 0);
};

function liveFile(instance, now, start, transport) {
  const seconds = (now - start) / 1000;
  const thirds = CENTRES.map((hz) => {
    const db = dbAt(instance, seconds, hz);
    return { hz, db, l: db, r: db, s: db - 20 };
  });
  const loud = powerSum(thirds.map((t) => t.db)) - 3;
  const bands = BANDS.map((band) => ({ name: band.name, db: powerSum(thirds.filter((t) => t.hz >= band.lo && t.hz < band.hi).map((t) => t.db)) }));
  const extra = {};
  // transientDb: the per-band dynamics of a 0.16.0 instance (10 or more reads as short, 5 or less as sustained).
  if (typeof instance.transientDb === 'number') {
    extra.dynamics = bands.map((band) => ({ name: band.name, midDb: band.db, sideDb: band.db - 20, correlation: 0.9, transientDb: instance.transientDb }));
  }
  if (instance.key) extra.key = instance.key;
  return {
    id: instance.id,
    instance: instance.name,
    version: '0.16.0',
    updated: now,
    transport: transport ? transport(now) : { playing: true, bar: 1 + Math.floor(seconds / 2) },
    meters: {
      crestDb: 10, correlation: 0.9, harsh: { crest3k: 8, crest7k: 7, level3k: loud - 12, level7k: loud - 18 },
      lufs: { momentary: loud, short: loud, integrated: loud }, maxTruePeakDb: loud + 8,
    },
    bands,
    trouble: [],
    thirds,
    ...extra,
  };
}

const floatsBase64 = (values) => Buffer.from(new Float32Array(values).buffer).toString('base64');
const legalName = (name) => name.trim().replace(/["#@,;:<>*^|?\\/]/g, '').slice(0, 64);

// Each bin holds its third's power shared over the bins the third spans.
function snapshotFile(instance, name, seconds, source) {
  const w = RATE / BLOCK;
  const bins = Array.from({ length: BLOCK / 2 + 1 }, (_, k) => {
    const hz = Math.max(k * w, 1);
    return dbAt(instance, seconds, hz) - 10 * Math.log10(Math.max(1, (THIRD_WIDTH * hz) / w));
  });
  const spectrum = floatsBase64(bins);
  return {
    name, created: new Date(0).toISOString(), sampleRate: RATE, block: BLOCK, spectrum, spaceL: spectrum, spaceR: spectrum,
    lufsI: -14, lufsS: -13, lra: 4, truePeak: 0.9, rms: 0.2, peak: 0.8, correlation: 0.8, source,
  };
}

// instances: [{id, name, db: dB or (seconds) → dB, tilt?: (hz) → dB,
//   transientDb?, key?: the key reading to publish,
//   answer?: 'ok' | 'fail' | 'late' | 'never' | 'taken' (takes the request,
//   never answers), error?, lateMs?}]; transport?: (now) → {playing, bar}.
// db and tilt may read a fake set, so the readings follow its mixer;
// beforePublish (async) runs before each publish, to read it.
export function fakePublisher({ store, instances, now: start = 1_000_000, transport = null, beforePublish = null }) {
  let now = start;
  let lastPublished = -Infinity;
  const stale = new Set();
  const seen = new Map(); // request file → {request, due}
  const answered = [];

  async function publish() {
    if (beforePublish) await beforePublish();
    for (const instance of instances) {
      if (!stale.has(instance.id)) await store.write('live', `${instance.id}.json`, JSON.stringify(liveFile(instance, now, start, transport)));
    }
  }

  async function answer(file, { request, instance }) {
    seen.delete(file);
    const id = file.slice(0, -'.json'.length);
    const done = (body) => store.write('requests', `${id}.done.json`, JSON.stringify(body));
    if (instance.answer === 'fail') {
      await done(instance.error === undefined ? { ok: false } : { ok: false, error: instance.error });
    } else {
      const snapshot = snapshotFile(instance, request.name, (now - start) / 1000, `Tessiva: ${request.id}`);
      await store.write('snapshots', `${legalName(request.name)}.json`, JSON.stringify(snapshot));
      await done({ ok: true, error: '', snapshot: request.name });
    }
    await store.remove('requests', file);
    answered.push(id);
  }

  async function takeRequests() {
    for (const file of await store.list('requests')) {
      if (!file.endsWith('.json') || file.endsWith('.done.json') || seen.has(file)) continue;
      let request;
      try {
        request = JSON.parse(await store.read('requests', file));
      } catch {
        continue; // not whole yet
      }
      const instance = instances.find((i) => !request.target || i.name === request.target);
      if (!instance || instance.answer === 'never') continue;
      if (instance.answer === 'taken') {
        await store.remove('requests', file);
        continue;
      }
      const late = instance.answer === 'late' ? instance.lateMs ?? 60000 : 0;
      seen.set(file, { request, instance, due: now + (Number(request.seconds) || 0) * 1000 + late });
    }
    for (const [file, entry] of [...seen]) if (now >= entry.due) await answer(file, entry);
  }

  async function step() {
    if (now - lastPublished >= PUBLISH_MS) {
      lastPublished = now;
      await publish();
    }
    await takeRequests();
  }

  return {
    step,
    answered,
    goStale: (id) => stale.add(id),
    // The producer's own reference, captured from the Compare menu.
    saveReference: (name, instance = instances[0]) => store.write('snapshots', `${legalName(name)}.json`,
      JSON.stringify(snapshotFile(instance, name, 0, 'Plexarium: Compare'))),
    clock: {
      now: () => now,
      async sleep(ms) {
        for (let left = ms; left > 0; left -= STEP_MS) {
          now += Math.min(STEP_MS, left);
          await step();
        }
      },
    },
    // Real time: steps every 50 ms until stopped.
    run() {
      let stopped = false;
      const loop = (async () => {
        while (!stopped) {
          now = Date.now();
          await step();
          await new Promise((resolve) => { setTimeout(resolve, STEP_MS); });
        }
      })();
      return async () => { stopped = true; await loop; };
    },
  };
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const config = JSON.parse(process.argv[2] ?? '{}');
  // With live_control_port, the instances follow that fake Live's mixer.
  const follower = config.live_control_port ? liveFollower(controlClient(config.live_control_port).op, config.instances ?? []) : null;
  const publisher = fakePublisher({
    store: folderStore(process.env.HOME),
    instances: follower?.instances ?? config.instances ?? [],
    now: Date.now(),
    transport: follower?.transport ?? null,
    beforePublish: follower?.refresh ?? null,
  });
  const stop = publisher.run();
  process.stdout.write('ready\n');
  const end = () => stop().then(() => process.exit(0));
  process.on('SIGTERM', end);
  if (config.seconds) setTimeout(end, config.seconds * 1000);
}
