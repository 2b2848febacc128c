import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installScriptedBackend } from '../testing/scriptedBackend.js';

// Fresh modules per test: the framework's library binds to the first
// backend it sees, as it does once per page load in the plug-in.
async function freshBridge() {
  vi.resetModules();
  return {
    ...(await import('./nativeBridge.js')),
    ...(await import('./wrappers.js')),
  };
}

afterEach(() => {
  delete window.__JUCE__;
});

describe('outside the plug-in', () => {
  it('answers null and never throws', async () => {
    const bridge = await freshBridge();
    expect(bridge.isInsidePlugin()).toBe(false);
    expect(await bridge.loadJuceHelper()).toBeNull();
    expect(await bridge.callNative('tessivaGetInfo')).toBeNull();
    expect(bridge.readInitData('tessivaVersion')).toBeUndefined();
    expect(await bridge.fetchInfo()).toBeNull();
    expect(await bridge.fetchPeers()).toBeNull();
    expect(await bridge.renameInstance('Bass')).toBeNull();
    expect(() => bridge.traceLine('hello')).not.toThrow();
  });

  it('counts a framework object without a backend as outside', async () => {
    window.__JUCE__ = { initialisationData: { tessivaVersion: ['0.12.0'] } };
    const bridge = await freshBridge();
    expect(bridge.isInsidePlugin()).toBe(false);
    expect(await bridge.callNative('tessivaGetInfo')).toBeNull();
    expect(bridge.readInitData('tessivaVersion')).toBe('0.12.0');
  });

  it('answers a sample debug report', async () => {
    const bridge = await freshBridge();
    const report = await bridge.saveDebugReport({ theme: 'navy' });
    expect(report).toMatchObject({ ok: true, files: ['state.json', 'trace.txt'], screenshot: false, error: '' });
    expect(report.dir).toMatch(/\\debug\\/);
  });
});

describe('inside the plug-in', () => {
  let scripted;
  beforeEach(() => {
    scripted = installScriptedBackend({}, { tessivaVersion: ['0.12.0'], empty: [], text: 'x' });
  });

  it('passes the argument and answers the native result', async () => {
    scripted.handlers.tessivaSetName = (options) => ({ self: { id: 3, name: `${options.name} 2`, colour: '#12AB34' }, peers: [], refPeer: '' });
    const bridge = await freshBridge();
    expect(bridge.isInsidePlugin()).toBe(true);
    const answer = await bridge.renameInstance('Bass');
    expect(scripted.callsOf('tessivaSetName')[0].params).toEqual([{ name: 'Bass' }]);
    expect(answer.self).toEqual({ id: 3, name: 'Bass 2', colour: '#12AB34' });
  });

  it('calls without an argument when none is given', async () => {
    scripted.handlers.tessivaGetInfo = () => ({ name: 'Tessiva', version: '0.12.0' });
    const bridge = await freshBridge();
    expect(await bridge.fetchInfo()).toEqual({ name: 'Tessiva', version: '0.12.0' });
    expect(scripted.callsOf('tessivaGetInfo')[0].params).toEqual([]);
  });

  it('keeps answers apart when they come back out of order', async () => {
    let releaseSlow;
    scripted.handlers.slow = () => new Promise((resolve) => { releaseSlow = resolve; });
    scripted.handlers.fast = () => 'fast';
    const bridge = await freshBridge();
    const slow = bridge.callNative('slow');
    const fast = bridge.callNative('fast');
    expect(await fast).toBe('fast');
    releaseSlow('slow');
    expect(await slow).toBe('slow');
  });

  it('answers null when the call itself fails', async () => {
    const broken = () => {
      throw new Error('backend gone');
    };
    scripted.handlers.tessivaGetInfo = broken;
    scripted.handlers.tessivaDebug = broken;
    const bridge = await freshBridge();
    expect(await bridge.callNative('tessivaGetInfo')).toBeNull();
    expect(await bridge.fetchInfo()).toBeNull();
    // The debug report keeps the failed call's reason for its note.
    const report = await bridge.saveDebugReport({});
    expect(report).toEqual({ ok: false, dir: '', files: [], screenshot: false, error: 'backend gone' });
  });

  it('turns answers of the wrong shape into null or defaults', async () => {
    scripted.handlers.tessivaGetInfo = () => 'not a record';
    scripted.handlers.tessivaGetPeers = () => [1, 2];
    scripted.handlers.tessivaDebug = () => ({ ok: 'yes', dir: 7, files: ['state.json', 3], screenshot: 1, error: null });
    const bridge = await freshBridge();
    expect(await bridge.fetchInfo()).toBeNull();
    expect(await bridge.fetchPeers()).toBeNull();
    expect(await bridge.saveDebugReport({})).toEqual({ ok: false, dir: '', files: ['state.json'], screenshot: false, error: '' });
  });

  it('sends trace lines, key captures and folder requests in the agreed form', async () => {
    scripted.handlers.tessivaDebug = () => true;
    scripted.handlers.tessivaKeyCapture = () => true;
    const bridge = await freshBridge();
    bridge.traceLine('page ready');
    await bridge.startKeyCapture(10);
    await bridge.openDebugFolder('/tmp/dump');
    expect(scripted.calls.map((call) => [call.name, call.params[0]])).toEqual([
      ['tessivaDebug', { action: 'trace', line: 'page ready' }],
      ['tessivaKeyCapture', { seconds: 10 }],
      ['tessivaDebug', { action: 'open', dir: '/tmp/dump' }],
    ]);
  });

  it('reads element 0 of non-empty initialisation data only', async () => {
    const bridge = await freshBridge();
    expect(bridge.readInitData('tessivaVersion')).toBe('0.12.0');
    expect(bridge.readInitData('empty')).toBeUndefined();
    expect(bridge.readInitData('text')).toBeUndefined();
    expect(bridge.readInitData('missing')).toBeUndefined();
  });

  it('loads the framework library once for every call', async () => {
    const bridge = await freshBridge();
    const first = bridge.loadJuceHelper();
    expect(bridge.loadJuceHelper()).toBe(first);
    expect(typeof (await first).getNativeFunction).toBe('function');
  });
});
