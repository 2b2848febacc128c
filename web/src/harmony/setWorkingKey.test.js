import { describe, expect, it, vi } from 'vitest';
import { memorySetFiles } from '../testing/memorySetFiles.js';
import { createSetWorkingKey } from './setWorkingKey.js';

const NIGHT = { name: 'Night Drive', folder: '/m/Night' };
const DAWN = { name: 'Dawn', folder: '/m/Dawn' };
const C = { key: 0, scaleId: 'major' };
const D = { key: 2, scaleId: 'dorian' };

// Lets every held read and write go, newest first, until all asked so far are done.
async function releaseAll(files, store) {
  let idle = false;
  store.idle().then(() => { idle = true; });
  while (!idle) {
    await vi.waitFor(() => expect(files.pending.length > 0 || idle).toBe(true));
    files.releaseNewest();
  }
}

describe('the per-set working key', () => {
  it('saves overlapping changes one after another, so the later one is what the set keeps', async () => {
    const files = memorySetFiles({ location: NIGHT, hold: true });
    const store = createSetWorkingKey(files);
    const first = store.save(C);
    const second = store.save(D);
    await vi.waitFor(() => expect(files.pending).toHaveLength(1));
    expect(files.writes).toEqual([['Night Drive', C]]); // the second waits its turn
    await releaseAll(files, store);
    expect(await Promise.all([first, second])).toEqual([true, true]);
    expect(files.sets.get('Night Drive')).toEqual(D);
  });

  it('skips a save whose set is no longer open by its turn, and one without a saved set', async () => {
    const files = memorySetFiles({ location: NIGHT, hold: true });
    const store = createSetWorkingKey(files);
    store.save(C);
    const late = store.save(D);
    await vi.waitFor(() => expect(files.pending).toHaveLength(1));
    files.locate(DAWN); // while the first save is written
    await releaseAll(files, store);
    expect(await late).toBe(false);
    expect([...files.sets]).toEqual([['Night Drive', C]]);
    files.locate({ name: 'Untitled', folder: '' });
    expect(await store.save(D)).toBe(false);
  });

  it('reads the set when it becomes known and each time another is located, never the same one twice', async () => {
    const files = memorySetFiles({ stored: { 'Night Drive': C, Dawn: D } });
    const loaded = [];
    const store = createSetWorkingKey(files);
    const stop = store.follow(() => 0, (harmony) => loaded.push(harmony));
    files.locate(NIGHT);
    files.locate({ ...NIGHT, how: 'log' });
    await store.idle();
    files.locate(DAWN);
    await store.idle();
    files.locate(null);
    files.locate(DAWN);
    await store.idle();
    expect(files.reads).toEqual(['Night Drive', 'Dawn', 'Dawn']);
    expect(loaded).toEqual([C, D, D]);
    stop();
    files.locate(NIGHT);
    await store.idle();
    expect(files.reads).toHaveLength(3);
  });

  it("drops a read that the user's own change or another set overtook", async () => {
    const files = memorySetFiles({ location: NIGHT, stored: { 'Night Drive': C, Dawn: D }, hold: true });
    const loaded = [];
    let changes = 0;
    const store = createSetWorkingKey(files);
    store.follow(() => changes, (harmony) => loaded.push(harmony));
    await vi.waitFor(() => expect(files.pending).toHaveLength(1));
    changes += 1; // the user picks a key while the file is read
    files.releaseNewest();
    await store.idle();
    expect(loaded).toEqual([]);

    files.locate(DAWN);
    await vi.waitFor(() => expect(files.pending).toHaveLength(1));
    files.locate({ name: 'Elsewhere', folder: '/m/Else' });
    await releaseAll(files, store);
    expect(files.reads).toEqual(['Night Drive', 'Dawn', 'Elsewhere']);
    expect(loaded).toEqual([null]); // only the set open now: it has no key stored
  });
});
