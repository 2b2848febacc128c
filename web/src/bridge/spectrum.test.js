import { describe, expect, it } from 'vitest';
import { normalisePeers } from './peers.js';
import { createSpectrumIntake, normaliseKeyState, normaliseSnapshotState } from './spectrum.js';

function b64(values) {
  const view = new DataView(new ArrayBuffer(values.length * 4));
  values.forEach((v, i) => view.setFloat32(i * 4, v, true));
  return btoa(String.fromCharCode(...new Uint8Array(view.buffer)));
}
const AVG = b64([-20, -30, -40]);
const BANDS = b64([-60, -61]);

describe('spectrum intake', () => {
  it('publishes nothing without a decodable avg', () => {
    const intake = createSpectrumIntake();
    for (const payload of [undefined, null, {}, { avg: '' }, { avg: 5 }, { avg: '*' }]) {
      expect(intake(payload)).toBeNull();
    }
  });

  it('fills every field from its default', () => {
    const record = createSpectrumIntake()({ avg: AVG });
    expect([...record.avg]).toEqual([-20, -30, -40]);
    expect(record.peak).toBe(record.avg);
    expect(record).toMatchObject({
      ref: null, bins: 3, block: 4, sampleRate: 48000, chroma: [], peers: [], peerTraces: [], snapshotTraces: [],
      spaceBlock: 8192, spaceL: null, spaceR: null, spaceRefL: null, spaceRefR: null,
      key: { capturing: false, progress: 0, valid: false, index: 0, runnerUp: 0, correlation: 0, margin: 0, chroma: [] },
      snapshot: { list: [], active: '', wanted: '', capturing: false, waiting: false, source: '', name: '', progress: 0 },
    });
  });

  it('keeps given numbers and decodes the optional arrays', () => {
    const record = createSpectrumIntake()({
      avg: AVG, peak: b64([-10, -10, -10]), ref: '', bins: 2049, block: 4096, sampleRate: 44100,
      chroma: [0.1, 0.2], spaceBlock: 'big', spaceL: BANDS,
      peers: { peers: [{ id: 2, name: 'Bass', colour: '#F2D24F' }, { id: 3 }], refPeer: 'Bass' },
    });
    expect([...record.peak]).toEqual([-10, -10, -10]);
    expect(record.ref).toBeNull(); // no reference is sent as the empty text
    expect(record).toMatchObject({ bins: 2049, block: 4096, sampleRate: 44100, chroma: [0.1, 0.2], spaceBlock: 8192 });
    expect([...record.spaceL]).toEqual([-60, -61]);
    expect(record.peers).toEqual([{ id: 2, name: 'Bass', colour: '#F2D24F' }]);
  });

  it('keeps the traces of the last event that carried them', () => {
    const intake = createSpectrumIntake();
    const traced = intake({
      avg: AVG,
      peerTraces: [
        { id: 4, name: 'Pads', bands: BANDS, bandsL: BANDS },
        { id: 5, name: 'No bands' },
        { name: 9, bands: BANDS },
      ],
      snapshotTraces: [{ name: 'Club', avg: AVG }, { name: 'Broken', avg: 'x*' }],
    });
    expect(traced.peerTraces).toHaveLength(1);
    expect(traced.peerTraces[0]).toMatchObject({ id: 4, name: 'Pads', colour: '#888888', bandsR: null });
    expect([...traced.peerTraces[0].bandsL]).toEqual([-60, -61]);
    expect(traced.snapshotTraces.map((t) => t.name)).toEqual(['Club']);

    const later = intake({ avg: AVG });
    expect(later.peerTraces).toBe(traced.peerTraces);
    expect(later.snapshotTraces).toBe(traced.snapshotTraces);

    expect(intake({ avg: AVG, peerTraces: [] }).peerTraces).toEqual([]);
  });

  it('takes the traces even from an event it does not publish', () => {
    const intake = createSpectrumIntake();
    expect(intake({ peerTraces: [{ id: 1, name: 'Kick', bands: BANDS }] })).toBeNull();
    expect(intake({ avg: AVG }).peerTraces.map((t) => t.name)).toEqual(['Kick']);
  });
});

describe('key state', () => {
  it.each([
    ['nothing', undefined, {}],
    ['wrong types', { capturing: 'yes', progress: '0.5', valid: 1, index: null, chroma: 'C' }, { capturing: false, progress: 0, valid: false, index: 0, chroma: [] }],
    ['a finished capture', { capturing: false, progress: 1, valid: true, index: 21, runnerUp: 0, correlation: 0.82, margin: 0.14, chroma: [1, 0] },
      { progress: 1, valid: true, index: 21, runnerUp: 0, correlation: 0.82, margin: 0.14, chroma: [1, 0] }],
    // An index that names no key is never shown as one.
    ...[24, -1, 2.5, '9', NaN].map((index) => [`an index of ${String(index)}`, { valid: true, index, runnerUp: 3, margin: 0.2 }, { margin: 0.2 }]),
    ['a runner-up of 99', { valid: true, index: 9, runnerUp: 99 }, {}],
  ])('reads %s', (_, raw, expected) => {
    expect(normaliseKeyState(raw)).toMatchObject({
      capturing: false, progress: 0, valid: false, index: 0, runnerUp: 0, correlation: 0, margin: 0, chroma: [], ...expected,
    });
  });
});

describe('snapshot state', () => {
  it('keeps named entries with their numbers or defaults', () => {
    const state = normaliseSnapshotState({
      list: [
        { name: 'Club', created: 5, lufsI: 'loud', lufsS: -9, lra: NaN, truePeak: 0.9, source: 'capture' },
        { created: 'nameless' },
        'junk',
      ],
      active: 'Club', wanted: 3, capturing: 'no', waiting: true, progress: 0.5,
    });
    expect(state.list).toEqual([{
      name: 'Club', created: '', lufsI: -100, lufsS: -9, lra: 0, truePeak: 0.9, corr: 0, rms: 0, peak: 0, source: 'capture',
    }]);
    expect(state).toMatchObject({ active: 'Club', wanted: '', capturing: false, waiting: true, progress: 0.5, name: '', source: '' });
  });
});

describe('peers answer', () => {
  it.each([
    ['a self without a string name', { self: { id: 1, name: 4 }, peers: [] }, { self: { id: 0, name: 'Tessiva', colour: '#888888' } }],
    ['no self at all', { peers: [] }, { self: { id: 0, name: 'Tessiva', colour: '#888888' } }],
    ['a self with a bad id and colour', { self: { id: '7', name: 'Lead', colour: 5 } }, { self: { id: 0, name: 'Lead', colour: '#888888' } }],
    ['peers with and without names', { peers: [{ id: 2, name: 'Bass', colour: '#F2D24F' }, { id: 3 }, null] }, { peers: [{ id: 2, name: 'Bass', colour: '#F2D24F' }] }],
    ['peers that are not a list', { peers: { id: 2 } }, { peers: [] }],
    ['a reference that is not text', { refPeer: 2 }, { refPeer: '' }],
    ['a reference by name', { refPeer: 'Bass' }, { refPeer: 'Bass' }],
  ])('reads %s', (_, raw, expected) => {
    expect(normalisePeers(raw)).toMatchObject(expected);
  });

  it('answers null for an answer that is not an object', () => {
    for (const raw of [null, undefined, 'peers', [], 3]) expect(normalisePeers(raw)).toBeNull();
  });
});
