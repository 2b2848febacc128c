import { describe, expect, it } from 'vitest';
import { contextOf, listeningWorld } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { NO_INSTANCE } from '../../plexarium/texts.js';
import { hump, setWorld } from './fixtureSet.js';
import { makePlexariumCapture } from './plexariumCapture.js';
import { makePlexariumKey } from './plexariumKey.js';
import { makePlexariumLive } from './plexariumLive.js';
import { makePlexariumSnapshots } from './plexariumSnapshots.js';

const run = async (make, w, input = {}) => make(contextOf(w)).run(input);
const warm = async (w) => w.clock.sleep(300);

describe('plexarium_live', () => {
  it('lists the fresh instances whose name contains instance, thirds only with detail', async () => {
    const w = setWorld();
    await warm(w);
    const all = await run(makePlexariumLive, w);
    expect(all.map((r) => r.instance)).toEqual(['Drums', 'Bass', 'Music', 'A-Reverb', 'Master']);
    expect(all[0]).not.toHaveProperty('thirds');
    const [bass] = await run(makePlexariumLive, w, { instance: 'BAS', detail: true });
    expect(bass).toMatchObject({ instance: 'Bass', version: '0.16.0', playing: true });
    expect(bass.thirds).toHaveLength(31);
    expect(bass.bands.map((b) => b.name)).toContain('low-mid');
  });

  it('says no instance is publishing when the files are stale or none match', async () => {
    const w = setWorld();
    await warm(w);
    await expect(run(makePlexariumLive, w, { instance: 'vocal' })).rejects.toThrow(NO_INSTANCE);
    for (const id of ['drums', 'bass', 'music', 'verb', 'main']) w.publisher.goStale(id);
    await w.clock.sleep(5100);
    await expect(run(makePlexariumLive, w)).rejects.toThrow(NO_INSTANCE);
  });
});

describe('plexarium_key', () => {
  const key = (heardSeconds) => ({ name: 'A minor', runnerUp: 'C major', correlation: 0.8123, margin: 0.04567, heardSeconds, chroma: [5, 0, 1, 0, 3, 0, 0, 1, 0, 10, 0, 0] });
  it.each([
    ['a key reading heard long enough', key(12.4), { key: 'A minor', runner_up: 'C major', fit: 0.81, margin: 0.046, heard_seconds: 12, strongest: ['A 50%', 'C 25%', 'E 15%', 'D 5%', 'G 5%'] }, false],
    ['under 8 s', key(5), { heard_seconds: 5, note: 'Less than 8 s heard: let it play longer for a steadier reading.' }, true],
    ['no key reading', undefined, { version: '0.16.0', note: 'This Plexarium publishes no key reading; update to 0.12.0.' }, true],
  ])('%s', async (_, reading, expected, noted) => {
    const w = listeningWorld({ tracks: [{ name: 'Keys' }], instances: [{ id: 'k', name: 'Keys', of: 'Keys', db: -20, key: reading }] });
    await warm(w);
    const [out] = await run(makePlexariumKey, w);
    expect(out).toMatchObject({ instance: 'Keys', ...expected });
    expect('note' in out).toBe(noted);
  });
});

describe('plexarium_snapshots', () => {
  it('answers the list, one reading, and a comparison with a live instance or a snapshot', async () => {
    const w = setWorld();
    await warm(w);
    await w.publisher.saveReference('Club Mix');
    await w.publisher.saveReference('Radio Edit');
    expect(await run(makePlexariumSnapshots, w)).toEqual([
      { name: 'Club Mix', created: '1970-01-01T00:00:00.000Z', source: 'Plexarium: Compare', lufsI: -14, lufsS: -13, correlation: 0.8 },
      { name: 'Radio Edit', created: '1970-01-01T00:00:00.000Z', source: 'Plexarium: Compare', lufsI: -14, lufsS: -13, correlation: 0.8 },
    ]);
    const one = await run(makePlexariumSnapshots, w, { name: 'club' });
    expect(one).toMatchObject({ name: 'Club Mix', source: 'Plexarium: Compare', lufs: { short: -13, integrated: -14 }, truePeakDb: -0.9 });
    expect(one.reading.name).toBe('Club Mix');
    const live = await run(makePlexariumSnapshots, w, { name: 'Club Mix', compare_to: 'master' });
    expect(live).toMatchObject({ mine: 'Master', reference: 'Club Mix' });
    const other = await run(makePlexariumSnapshots, w, { name: 'Club Mix', compare_to: 'Radio Edit' });
    expect(other).toMatchObject({ mine: 'Radio Edit', reference: 'Club Mix' });
    await expect(run(makePlexariumSnapshots, w, { name: 'Festival' })).rejects.toThrow('No Plexarium snapshot called Festival (have: Club Mix, Radio Edit)');
  });
});

describe('plexarium_capture', () => {
  const world = (answer) => listeningWorld({ tracks: [{ name: 'Bus' }], instances: [{ id: 'm', name: 'Master', bus: true, db: 0, answer }, { id: 'p', name: 'Pad', of: 'Bus', db: -20, tilt: hump(200, 2000) }], session: { is_playing: false } });

  it('captures seconds, keeps the snapshot, and says its reading', async () => {
    const w = world();
    await warm(w);
    const out = await run(makePlexariumCapture, w, { name: 'My Ref', seconds: 500, target: 'Master' });
    expect(out).toMatchObject({ snapshot: 'My Ref', source: 'Tessiva: 00000000-0000-4000-8000-000000000001', lufs: { short: -13, integrated: -14 } });
    expect([...w.exchange.folders.snapshots.keys()]).toEqual(['My Ref.json']);
    expect([...w.exchange.folders.requests.keys()]).toEqual([]);
    expect(JSON.parse(w.exchange.calls.find((c) => c.action === 'write' && c.folder === 'requests').text))
      .toEqual({ id: '00000000-0000-4000-8000-000000000001', target: 'Master', name: 'My Ref', seconds: 120 });
  });

  it('plays bars from Live when asked and stops the playback it started', async () => {
    const w = world();
    await warm(w);
    await run(makePlexariumCapture, w, { name: 'Drop', from_bar: 17, to_bar: 24, play: true });
    expect(w.sent('play_from')).toEqual([{ beats: 64 }]);
    expect(w.sent('stop_playback')).toHaveLength(1);
    expect(w.set.session.is_playing).toBe(false);
  });

  it.each([
    ['nobody takes it', 'never', 'No Plexarium instance called Master took the request.', { target: 'Master' }, 8 * 2 + 30],
    ['nobody takes it, no target', 'never', 'No Plexarium instance took the request.', {}, 8 * 2 + 30],
    ['it is taken but never finished', 'taken', 'Plexarium took the request but did not finish in time (was Live playing through the range?).', {}, 8 * 2 + 30],
    ['it fails', 'fail', 'Plexarium could not capture: unknown', {}, 0],
  ])('by bars without play, when %s', async (_, answer, error, extra, seconds) => {
    const w = world(answer);
    await warm(w);
    const start = w.clock.now();
    await expect(run(makePlexariumCapture, w, { name: 'Drop', from_bar: 1, to_bar: 8, ...extra })).rejects.toThrow(error);
    expect(Math.round((w.clock.now() - start) / 1000)).toBe(seconds);
    expect([...w.exchange.folders.requests.keys()]).toEqual([]);
    expect(w.sent('play_from')).toEqual([]);
  });

  it('needs a publishing instance', async () => {
    const w = world();
    await expect(run(makePlexariumCapture, w, { name: 'x' })).rejects.toThrow(NO_INSTANCE);
  });
});
