import { describe, expect, it } from 'vitest';
import { memoryExchange } from '../../../tests/fakes/plexarium/memoryExchange.js';
import { plexariumFiles } from './files.js';
import { busFile, isBusName, liveReadings, readFolder, toReading, withFaders } from './liveFiles.js';
import { findSnapshot, references, snapshotReading } from './snapshots.js';
import { UNREACHABLE } from './texts.js';

const base64 = (floats, extraBytes = 0) => {
  const bytes = new Uint8Array(floats.length * 4 + extraBytes);
  new DataView(bytes.buffer).setFloat32(0, 0);
  floats.forEach((f, i) => new DataView(bytes.buffer).setFloat32(i * 4, f, true));
  return Buffer.from(bytes).toString('base64');
};

function storeWith(files = {}) {
  const exchange = memoryExchange();
  for (const [path, value] of Object.entries(files)) {
    const [folder, name] = path.split('/');
    exchange.folders[folder].set(name, typeof value === 'string' ? value : JSON.stringify(value));
  }
  return { exchange, store: plexariumFiles(exchange.call) };
}

describe('the exchange store', () => {
  it.each([
    ['no answer (outside the plug-in)', null, { list: [], read: null }],
    ['an ok answer', { ok: true, files: ['a.json', 7], text: '{}' }, { list: ['a.json'], read: '{}' }],
    ['an error answer', { ok: false, error: 'No such Plexarium folder' }, { fails: 'No such Plexarium folder' }],
    ['an error without its sentence', { ok: false }, { fails: UNREACHABLE }],
    ['something else', 'text', { fails: UNREACHABLE }],
  ])('%s', async (_, answer, expected) => {
    const store = plexariumFiles(async () => answer);
    if (expected.fails) {
      await expect(store.list('live')).rejects.toThrow(expected.fails);
      await expect(store.write('live', 'a.json', '{}')).rejects.toThrow(expected.fails);
      return;
    }
    expect(await store.list('live')).toEqual(expected.list);
    expect(await store.read('live', 'a.json')).toBe(expected.read);
  });

  it('reads whole files only, skipping answers, broken files and names it may not read', async () => {
    const { store } = storeWith({
      'requests/a.json': { id: 'a' },
      'requests/a.done.json': { ok: true },
      'requests/broken.json': '{"id": ',
      'requests/list.json': '[1, 2]',
      'requests/B.JSON': { id: 'B' },
    });
    expect(await readFolder(store, 'requests')).toEqual([{ id: 'a' }]);
  });
});

describe('live readings', () => {
  const now = 10_000_000;
  const clock = { now: () => now };

  it('keeps readings updated within 5 s of now', async () => {
    const { store } = storeWith({
      'live/fresh.json': { instance: 'Bass', updated: now - 4900 },
      'live/old.json': { instance: 'Pad', updated: now - 6000 },
      'live/none.json': { instance: 'Keys' },
    });
    expect((await liveReadings(store, clock)).map((f) => f.instance)).toEqual(['Bass']);
  });

  it.each([
    ['Mix Bus', undefined, true], ['Mixbus', undefined, true], ['Drum Bus', undefined, false], ['Master', undefined, true],
    ['Pre-Master', undefined, true], ['premaster', undefined, true], ['2 Bus', undefined, true], ['Stereo Out', undefined, true],
    ['Remainder', undefined, false], ['Mainly Pads', undefined, false], ['Glue', 'glue', true], ['Master', 'Glue', false],
  ])('%s with bus name %s counts as the bus: %s', (instance, bus, expected) => {
    expect(isBusName(instance, bus)).toBe(expected);
  });

  it('finds the bus file by name or bus words, and names the instances when none', () => {
    const files = [{ instance: 'Bass' }, { instance: 'Mix Bus' }, { instance: 'Glue' }];
    expect(busFile(files).instance).toBe('Mix Bus');
    expect(busFile(files, 'GLUE').instance).toBe('Glue');
    expect(() => busFile(files.slice(0, 1))).toThrow('No Plexarium on the mix bus (instances: Bass). Put one on the master, or name it with bus.');
    expect(() => busFile(files, 'Sum')).toThrow('No Plexarium on the mix bus called Sum (instances: Bass, Mix Bus, Glue).');
  });

  it('turns missing or broken levels into -140 and leaves missing meters out', () => {
    const reading = toReading({
      instance: 'Pad',
      meters: { crestDb: 'loud', correlation: 0.5, lufs: { momentary: null, short: -18 }, maxTruePeakDb: Infinity },
      thirds: [{ hz: 100, db: -20, l: null, r: -21, s: 'x' }, { hz: 'x', db: -3 }, { hz: 200 }],
      dynamics: [{ name: 'sub', midDb: -30, transientDb: 12 }, { midDb: 1 }],
    });
    expect(reading).toEqual({
      name: 'Pad', thirds: [{ hz: 100, db: -20, l: -140, r: -21 }, { hz: 200, db: -140, l: -140, r: -140 }],
      crestDb: null, correlation: 0.5, harsh: null, lufs: { momentary: null, short: -18, integrated: null }, truePeakDb: null, bus: false,
      dynamics: [{ name: 'sub', midDb: -30, sideDb: -140, transientDb: 12 }],
    });
    expect(JSON.stringify(reading)).not.toMatch(/NaN/);
  });

  it('adds the faders of tracks named like the parts, and none when the read fails', async () => {
    const files = [{ instance: 'bass' }, { instance: 'Master' }, { instance: 'Lead' }];
    const cmd = async () => ({ tracks: [{ name: 'Bass', volume_db: -3.5 }, { name: 'Master', volume_db: 0 }] });
    expect((await withFaders(cmd, files)).map((r) => r.faderDb)).toEqual([-3.5, undefined, undefined]);
    const failing = async () => { throw new Error('The plug-in did not answer.'); };
    expect((await withFaders(failing, files)).map((r) => r.faderDb)).toEqual([undefined, undefined, undefined]);
  });
});

describe('snapshots', () => {
  const spectrum = base64([-140, -10, -20, -30]);
  const files = {
    'snapshots/club.json': { name: 'Club Master', spectrum, source: 'Plexarium: Compare' },
    'snapshots/radio.json': { name: 'radio', spectrum, source: 'Plexarium: Compare' },
    'snapshots/measure.json': { name: 'Tessiva measure', spectrum, source: 'Tessiva: abc' },
    'snapshots/empty.json': { name: 'Empty', spectrum: '' },
  };

  it.each([
    ['RADIO', 'radio'], ['club', 'Club Master'], ['master', 'Club Master'],
  ])('finds %s as %s', async (name, found) => {
    expect((await findSnapshot(storeWith(files).store, name)).name).toBe(found);
  });

  it('names what it has when none matches', async () => {
    await expect(findSnapshot(storeWith(files).store, 'Vinyl'))
      .rejects.toThrow('No Plexarium snapshot called Vinyl (have: Club Master, radio, Tessiva measure)');
    await expect(findSnapshot(storeWith({}).store, 'Vinyl')).rejects.toThrow('No Plexarium snapshot called Vinyl (have: none)');
  });

  it('takes every reference but the captures made for measuring, and says when there are none', async () => {
    expect((await references(storeWith(files).store)).map((r) => r.name)).toEqual(['Club Master', 'radio']);
    expect((await references(storeWith(files).store, ['tessiva'])).map((r) => r.name)).toEqual(['Tessiva measure']);
    await expect(references(storeWith({ 'snapshots/m.json': files['snapshots/measure.json'] }).store))
      .rejects.toThrow('Plexarium has no reference snapshots yet: play a mix you like into Plexarium and capture it from its Compare menu.');
  });

  it('decodes whole floats only: 4097 bytes are 1024 floats', () => {
    const bins = Array.from({ length: 1024 }, () => -30);
    const text = base64(bins, 1);
    // 8 Hz bins: the 25 Hz third holds bin 3 alone; the 8 kHz third (7127-8980 Hz) bins 891 to 1023, the last whole float.
    const reading = snapshotReading({ name: 'x', sampleRate: 8192, block: 1024, spectrum: text, spaceL: text, spaceR: '' });
    const at = (hz) => reading.thirds.find((t) => t.hz === hz);
    expect(at(25).db).toBeCloseTo(-30, 5);
    expect(at(8000).db).toBeCloseTo(-30 + 10 * Math.log10(133), 5);
    expect(at(10000).db).toBe(-140);
    expect(at(25).l).toBeCloseTo(-30, 5);
    expect(at(25).r).toBe(-140);
  });

  it('sums the power of the bins in each third and answers -140 for an empty one', () => {
    // 48000 / 8192 = 5.86 Hz per bin: the 1 kHz third (891-1122 Hz) holds bins 153 to 191.
    const bins = Array.from({ length: 4097 }, (_, k) => (k >= 153 && k <= 191 ? -40 : -140));
    bins[152] = 0;
    bins[192] = 0;
    const reading = snapshotReading({ name: 'x', spectrum: base64(bins), peak: 1, rms: 0.25, truePeak: 0, lufsS: -12, lufsI: -13, correlation: 0.4 });
    const thousand = reading.thirds.find((t) => t.hz === 1000);
    expect(thousand.db).toBeCloseTo(-40 + 10 * Math.log10(39), 4);
    expect(reading.thirds.find((t) => t.hz === 20).db).toBe(-140); // 17.8-22.4 Hz holds no bin
    expect(reading.crestDb).toBeCloseTo(20 * Math.log10(4), 6);
    expect(reading.truePeakDb).toBe(-140);
    expect(reading.lufs).toEqual({ short: -12, integrated: -13 });
    expect(reading.thirds.find((t) => t.hz === 1000).l).toBe(-140);
  });
});
