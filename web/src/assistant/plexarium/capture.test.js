import { describe, expect, it } from 'vitest';
import { fakePublisher } from '../../../tests/fakes/plexarium/fakePublisher.js';
import { memoryExchange } from '../../../tests/fakes/plexarium/memoryExchange.js';
import { memoryStore } from '../../../tests/fakes/plexarium/publisherStores.js';
import { plexariumFiles } from './files.js';
import { requestCapture } from './capture.js';

const ids = () => {
  let n = 0;
  return () => `00000000-0000-4000-8000-${String((n += 1)).padStart(12, '0')}`;
};

function world(instance) {
  const exchange = memoryExchange();
  const publisher = fakePublisher({ store: memoryStore(exchange), instances: [{ id: 'm', name: 'Master', db: -30, ...instance }] });
  const store = plexariumFiles(exchange.call);
  const capture = (target, name, seconds, keep) => requestCapture(store, target, name, seconds, keep, { clock: publisher.clock, randomUUID: ids() });
  return { exchange, publisher, store, capture, files: (folder) => [...exchange.folders[folder].keys()].sort() };
}

describe('requestCapture', () => {
  it('asks through a request file and answers the saved snapshot, then removes it', async () => {
    const w = world();
    const started = w.publisher.clock.now();
    const reading = await w.capture('Master', 'Tessiva check', 4);
    expect(w.exchange.calls.find((c) => c.action === 'write').text)
      .toBe('{"id":"00000000-0000-4000-8000-000000000001","target":"Master","name":"Tessiva check","seconds":4}');
    expect(reading.name).toBe('Tessiva check');
    expect(reading.thirds.find((t) => t.hz === 1000).db).toBeCloseTo(-30, 0);
    expect(w.publisher.clock.now() - started).toBeGreaterThanOrEqual(4000);
    expect(w.publisher.clock.now() - started).toBeLessThan(5000);
    expect(w.files('requests')).toEqual([]);
    expect(w.files('snapshots')).toEqual([]);
  });

  it('keeps the snapshot when asked, and any target takes a request without one', async () => {
    const w = world();
    await w.capture('', 'Keep me', 2, true);
    expect(w.files('snapshots')).toEqual(['Keep me.json']);
  });

  it('removes only its own snapshot, never a reference whose name holds its name', async () => {
    const w = world();
    await w.publisher.saveReference('Tessiva check Club');
    await w.publisher.saveReference('tessiva check');
    await w.capture('Master', 'Tessiva check', 1);
    expect(w.files('snapshots')).toEqual(['Tessiva check Club.json', 'tessiva check.json']);
  });

  it.each([
    [{ answer: 'fail', error: 'Plexarium is bypassed' }, 'Plexarium could not capture: Plexarium is bypassed'],
    [{ answer: 'fail' }, 'Plexarium could not capture: unknown'],
  ])('fails with the answer of %j', async (instance, message) => {
    const w = world(instance);
    await expect(w.capture('Master', 'x', 2)).rejects.toThrow(message);
    expect(w.files('requests')).toEqual([]);
  });

  it.each([
    ['never', { answer: 'never' }, 'Master', 'No Plexarium instance called Master took the capture.'],
    ['late', { answer: 'late', lateMs: 40000 }, 'Master', 'No Plexarium instance called Master took the capture.'],
    ['a missing target', {}, 'Drums', 'No Plexarium instance called Drums took the capture.'],
    ['no target at all', { answer: 'never' }, '', 'No Plexarium instance took the capture.'],
  ])('times out after the seconds and 30 more when it is answered %s, removing the request', async (_, instance, target, message) => {
    const w = world(instance);
    const started = w.publisher.clock.now();
    await expect(w.capture(target, 'x', 5)).rejects.toThrow(message);
    expect(w.publisher.clock.now() - started).toBeGreaterThanOrEqual(35000);
    expect(w.publisher.clock.now() - started).toBeLessThan(35400);
    expect(w.files('requests')).toEqual([]);
  });
});
