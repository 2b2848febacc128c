import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadJuceHelper } from '../bridge/nativeBridge.js';
import { createFakeLiveNative } from '../testing/fakeLiveNative.js';
import { installScriptedBackend } from '../testing/scriptedBackend.js';
import { findMyTrack, normaliseFindTrack } from './findTrack.js';
import { fetchLiveStatus, installLiveScript, pingLive, setLivePort } from './liveStatus.js';
import { normaliseLiveTest, normaliseLiveTrack, testLiveLink } from './liveTest.js';

let scripted;
let fake;
const sent = () => scripted.callsOf('tessivaLive').map((call) => call.params[0]);

beforeAll(async () => {
  scripted = installScriptedBackend();
  await loadJuceHelper();
});
afterAll(() => scripted.remove());
beforeEach(() => {
  scripted.calls.length = 0;
  fake = createFakeLiveNative();
  scripted.handlers.tessivaLive = fake.handle;
});

// Runs `body` as the page in an ordinary browser, then puts the backend back.
async function outsideThePlugin(body) {
  const juce = window.__JUCE__;
  delete window.__JUCE__;
  try {
    await body();
  } finally {
    window.__JUCE__ = juce;
  }
}

describe('the tessivaLive wrappers', () => {
  it.each([
    ['fetchLiveStatus', () => fetchLiveStatus(), { action: 'status' }],
    ['pingLive', () => pingLive(), { action: 'ping' }],
    ['installLiveScript', () => installLiveScript('/music/Remote Scripts'), { action: 'install', dir: '/music/Remote Scripts' }],
    ['installLiveScript into the default folder', () => installLiveScript(''), { action: 'install', dir: '' }],
    ['setLivePort', () => setLivePort(9880), { action: 'setPort', port: 9880 }],
    ['testLiveLink', () => testLiveLink(), { action: 'test' }],
    ['findMyTrack', () => findMyTrack(), { action: 'findTrack' }],
  ])('%s sends its action and nothing else', async (_, call, argument) => {
    expect(await call()).not.toBeNull();
    expect(sent()).toEqual([argument]);
  });

  it('reads the status after a ping, an install and a port change', async () => {
    expect(await pingLive()).toMatchObject({ connected: true, liveVersion: '12.1.5', remoteVersion: '0.9.0', installed: false });
    const installed = await installLiveScript('/music/Remote Scripts');
    expect(installed).toMatchObject({ installOk: true, installError: '', installedVersion: '0.9.0', scriptDir: '/music/Remote Scripts' });
    expect(await setLivePort(70000)).toMatchObject({ port: 65535, connected: true });
  });

  it('answers null when the native side answers no object', async () => {
    scripted.handlers.tessivaLive = ({ action }) => `Unknown action: ${action}`;
    for (const call of [fetchLiveStatus, pingLive, installLiveScript, setLivePort, testLiveLink, findMyTrack]) {
      expect(await call()).toBeNull();
    }
  });

  it('reads a whole test answer', async () => {
    expect(await testLiveLink()).toEqual({
      ok: true, rttMs: 3, error: '', liveVersion: '12.1.5', tempo: 124, sigNum: 4, sigDen: 4, playing: true,
      tracks: fake.live.set.tracks.map(normaliseLiveTrack),
      returns: [normaliseLiveTrack(fake.live.set.returns[0])],
      master: normaliseLiveTrack(fake.live.set.master),
    });
  });

  it('reads a failed test as the bridge words it', async () => {
    fake.stopLive();
    expect(await testLiveLink()).toMatchObject({
      ok: false, rttMs: 1500, tracks: [], returns: [], master: null,
      error: 'Live is not answering on port 9879. Is Live open with TessivaLive selected as a Control Surface?',
    });
  });
});

describe('the preview answers', () => {
  it('answers the sample status, an install, a port change and a test', async () => {
    await outsideThePlugin(async () => {
      expect(await fetchLiveStatus()).toMatchObject({ connected: true, liveVersion: '12.1', remoteVersion: '0.8.0', port: 9879 });
      expect(await pingLive()).toMatchObject({ connected: true });
      expect(await installLiveScript('')).toMatchObject({ installOk: true, installError: '', installedVersion: '0.8.0' });
      expect(await setLivePort(9990)).toMatchObject({ port: 9990 });
      const test = await testLiveLink();
      expect(test).toMatchObject({ ok: true, rttMs: 7, liveVersion: '12.1.5', tempo: 124, sigNum: 4, sigDen: 4, playing: true });
      expect(test.tracks.map((t) => [t.name, t.type, t.devices.map((d) => d.name).join(', ')])).toEqual([
        ['Kick', 'midi', 'Drum Rack, Tessiva'], ['Bass', 'midi', 'Operator, EQ Eight, Tessiva'],
        ['Pads', 'midi', 'Wavetable'], ['Vocal', 'audio', 'Compressor, Reverb'],
      ]);
      expect(test.returns.map((t) => t.name)).toEqual(['A Reverb']);
      expect(test.master.devices.map((d) => [d.name, d.tessiva])).toEqual([['Tessiva', true], ['Limiter', false]]);
    });
    expect(sent()).toEqual([]);
  });

  it('listens for 1.2 s before naming Bass', async () => {
    vi.useFakeTimers();
    try {
      await outsideThePlugin(async () => {
        let found = null;
        findMyTrack().then((answer) => { found = answer; });
        await vi.advanceTimersByTimeAsync(1199);
        expect(found).toBeNull();
        await vi.advanceTimersByTimeAsync(1);
        expect(found).toEqual({
          ok: true, best: 'Bass', confident: true, samples: 32, error: '',
          candidates: [{ name: 'Bass', score: 0.91 }, { name: 'Main', score: 0.41 }, { name: 'Kick', score: 0.12 }],
        });
      });
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('normalising Live records', () => {
  it('gives a track every default and drops entries that are no objects', () => {
    expect(normaliseLiveTrack({ devices: [null, { class_name: 'Eq8', active: false, tessiva: 'yes' }, 3] })).toEqual({
      index: 0, kind: 'track', name: '', colour: '#888888', muted: false, soloed: false, volume: 0, pan: 0,
      devices: [{ index: 0, name: '', className: 'Eq8', active: false, tessiva: false }],
    });
    expect(normaliseLiveTrack({ kind: 'group', type: 'group' })).toMatchObject({ kind: 'track', type: 'group' });
    expect(normaliseLiveTrack({ kind: 'return' }).kind).toBe('return');
    expect(normaliseLiveTrack('Bass')).toBeNull();
  });

  it.each([
    ['no object', 'Unknown action: test', null],
    ['an empty object', {}, { ok: false, rttMs: 0, error: '', liveVersion: '', tempo: 0, sigNum: 4, sigDen: 4, playing: false, tracks: [], returns: [], master: null }],
    ['only a hello', { ok: true, hello: { live_version: '11.3.20' } }, { ok: true, liveVersion: '11.3.20' }],
    ['a session version over the hello one', { hello: { live_version: '11' }, session: { live_version: '12.1' } }, { liveVersion: '12.1' }],
    ['a 6/8 session', { session: { signature_numerator: 6, signature_denominator: 8, tempo: 98.25 } }, { sigNum: 6, sigDen: 8, tempo: 98.25 }],
    ['tracks with junk among them', { tracks: { tracks: [null, { name: 'Keys' }, 'Bass'], returns: 'none', master: 7 } },
      { tracks: [expect.objectContaining({ name: 'Keys' })], returns: [], master: null }],
  ])('reads a test answer with %s', (_, raw, expected) => {
    const result = normaliseLiveTest(raw);
    if (expected === null) expect(result).toBeNull();
    else expect(result).toMatchObject(expected);
  });

  it('reads a find answer, dropping candidates that are no objects', () => {
    expect(normaliseFindTrack({ ok: true, best: 'Bass', confident: true, samples: 12, candidates: [{ name: 'Bass', index: 1, score: 0.8 }, 'Kick'] }))
      .toEqual({ ok: true, best: 'Bass', confident: true, samples: 12, candidates: [{ name: 'Bass', score: 0.8 }], error: '' });
    expect(normaliseFindTrack({ ok: false, error: 'Already looking.' })).toMatchObject({ ok: false, error: 'Already looking.', candidates: [] });
    expect(normaliseFindTrack(null)).toBeNull();
  });
});
