import { afterEach, describe, expect, it, vi } from 'vitest';
import { applyTheme, initialTheme, themes } from '../themes/themes.js';
import { productId, versionText } from './identity.js';
import { startPolling } from './polling.js';
import { readStored, removeStored, storageKeys, writeStored } from './storage.js';
import { initialTab, rememberTab } from './tabs.js';
import { transportLook, tempoText } from './TransportReadout.jsx';
import { debugNoteFor, isDebugShortcut } from './useDebugReport.js';
import { toastLifetime } from './useToast.js';
import { initialMeters } from '../bridge/meters.js';

function visit(search) {
  window.history.replaceState(null, '', `/${search}`);
}

afterEach(() => {
  visit('');
  delete window.__JUCE__;
  document.title = '';
  document.documentElement.className = '';
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('initial tab', () => {
  it.each([
    ['nothing', '', null, 'harmony'],
    ['a stored tab', '', 'generate', 'generate'],
    ['a stored tab that is no tab', '', 'mixer', 'harmony'],
    ['the address over storage', '?tab=key', 'generate', 'key'],
    ['an address naming no tab, which also keeps storage out', '?tab=mixer', 'generate', 'harmony'],
    ['the chat demo', '?demo=chat', null, 'assistant'],
    ['the chat demo under a stored tab', '?demo=chat', 'key', 'key'],
    ['the chat demo with a bad tab', '?demo=chat&tab=x', 'key', 'assistant'],
  ])('from %s', (_, search, stored, expected) => {
    visit(search);
    if (stored) window.localStorage.setItem('tessiva.tab', stored);
    expect(initialTab()).toBe(expected);
  });

  it('remembers the chosen tab', () => {
    rememberTab('generate');
    expect(window.localStorage.getItem('tessiva.tab')).toBe('generate');
  });
});

describe('storage', () => {
  it('keeps every key under the tessiva prefix', () => {
    expect(Object.values(storageKeys).every((key) => key.startsWith('tessiva.'))).toBe(true);
  });

  it('goes on without a storage that refuses', () => {
    window.localStorage.setItem('tessiva.tab', 'key');
    // A browser with storage switched off throws on the first touch.
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new Error('SecurityError');
    });
    expect(readStored('tessiva.tab')).toBeNull();
    expect(() => writeStored('tessiva.tab', 'key')).not.toThrow();
    expect(() => removeStored('tessiva.tab')).not.toThrow();
    expect(initialTab()).toBe('harmony');
    expect(() => applyTheme('graphite')).not.toThrow();
  });
});

describe('version and product', () => {
  it.each([
    ['the info record', { version: '0.12.1' }, ['0.12.0'], '?version=9', '0.12.1'],
    ['the initialisation data', { version: '' }, ['0.12.0'], '?version=9', '0.12.0'],
    ['the address', null, undefined, '?version=0.13.0-beta', '0.13.0-beta'],
    ['nothing', null, undefined, '', 'dev'],
    ['empty initialisation data', { version: 12 }, [], '', 'dev'],
  ])('shows the version from %s', (_, info, carried, search, expected) => {
    if (carried) window.__JUCE__ = { initialisationData: { tessivaVersion: carried } };
    visit(search);
    expect(versionText(info)).toBe(expected);
  });

  it('is the sibling product by its initialisation data or title', () => {
    expect(productId()).toBe('tessiva');
    document.title = 'PLEXARIUM preview';
    expect(productId()).toBe('plexarium');
    document.title = 'Tessiva';
    window.__JUCE__ = { initialisationData: { plexariumVersion: ['1.0'] } };
    expect(productId()).toBe('plexarium');
  });
});

describe('themes', () => {
  it('carries seventeen themes with unique ids, the house theme first', () => {
    expect(themes).toHaveLength(17);
    expect(new Set(themes.map((t) => t.id)).size).toBe(17);
    expect(themes[0].id).toBe('navy');
  });

  it.each([
    ['nothing', '', null, 'navy'],
    ['storage', '', 'ember', 'ember'],
    ['the address over storage', '?theme=plum', 'ember', 'plum'],
    ['an address naming no theme, then storage', '?theme=neon', 'ember', 'ember'],
    ['a stored id naming no theme', '', 'neon', 'navy'],
  ])('starts from %s', (_, search, stored, expected) => {
    visit(search);
    if (stored) window.localStorage.setItem('tessiva.theme', stored);
    expect(initialTheme()).toBe(expected);
  });

  it('leaves the root bare for the house theme and adds exactly one class for another', () => {
    const root = document.documentElement;
    root.classList.add('keep-me');
    applyTheme('graphite');
    applyTheme('ocean');
    expect([...root.classList]).toEqual(['keep-me', 'theme-ocean']);
    applyTheme('navy');
    expect([...root.classList]).toEqual(['keep-me']);
    expect(window.localStorage.getItem('tessiva.theme')).toBe('navy');
  });
});

describe('polling', () => {
  it('runs at once and on every tick, skipping ticks while the last run is unanswered', async () => {
    vi.useFakeTimers();
    const answers = [];
    const task = vi.fn(() => new Promise((resolve) => answers.push(resolve)));
    const stop = startPolling(task, 1000);
    expect(task).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(3000);
    expect(task).toHaveBeenCalledTimes(1);
    answers[0]();
    await vi.advanceTimersByTimeAsync(1000);
    expect(task).toHaveBeenCalledTimes(2);
    stop();
    answers[1]();
    await vi.advanceTimersByTimeAsync(5000);
    expect(task).toHaveBeenCalledTimes(2);
  });

  it('runs the next tick once a run has outlived its time limit', async () => {
    vi.useFakeTimers();
    const answers = [];
    const task = vi.fn(() => new Promise((resolve) => answers.push(resolve)));
    const stop = startPolling(task, 1000, 2500);
    await vi.advanceTimersByTimeAsync(2000);
    expect(task).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1000); // the run that never answers is cut off at 2500 ms
    expect(task).toHaveBeenCalledTimes(2);
    answers[0](); // its late answer frees nothing: the second run is still out
    await vi.advanceTimersByTimeAsync(1000);
    expect(task).toHaveBeenCalledTimes(2);
    answers[1]();
    await vi.advanceTimersByTimeAsync(1000);
    expect(task).toHaveBeenCalledTimes(3);
    stop();
  });

  it('keeps polling after a run fails', async () => {
    vi.useFakeTimers();
    const task = vi.fn()
      .mockImplementationOnce(() => {
        throw new Error('sync');
      })
      .mockImplementationOnce(() => Promise.reject(new Error('async')))
      .mockImplementation(() => Promise.resolve());
    const stop = startPolling(task, 100);
    await vi.advanceTimersByTimeAsync(300);
    expect(task).toHaveBeenCalledTimes(4);
    stop();
  });
});

describe('messages', () => {
  it.each([
    ['a success', { ok: true, text: 'Wrote' }, 4000],
    ['a success with an undo count', { ok: true, text: 'Wrote', undo: 2 }, 6000],
    ['a failure', { ok: false, text: 'No track' }, 8000],
    ['a failure with an undo count', { ok: false, text: 'No track', undo: 1 }, 8000],
  ])('gives %s its lifetime', (_, toast, ms) => {
    expect(toastLifetime(toast)).toBe(ms);
  });

  it.each([
    ['a full report', { ok: true, dir: '/d', files: ['screenshot.png', 'state.json', 'trace.txt'], screenshot: true, error: '' },
      { dir: '/d', text: 'Saved screenshot.png, state.json, trace.txt' }],
    ['a report without a picture', { ok: true, dir: '/d', files: ['state.json'], screenshot: false, error: '' },
      { dir: '/d', text: 'Saved state.json (no screenshot on this platform)' }],
    ['a failure with its reason', { ok: false, dir: '', files: [], screenshot: false, error: 'Could not create /x: denied' },
      { dir: '', text: 'Could not create /x: denied' }],
    ['a failure without a reason', { ok: false, dir: '/ignored', files: [], screenshot: false, error: '' },
      { dir: '', text: 'Could not save' }],
  ])('notes %s', (_, report, note) => {
    expect(debugNoteFor(report)).toEqual(note);
  });

  it.each([
    [{ ctrlKey: true, shiftKey: true, key: 'D' }, true],
    [{ ctrlKey: true, shiftKey: true, key: 'd' }, true],
    [{ ctrlKey: true, shiftKey: false, key: 'd' }, false],
    [{ ctrlKey: false, shiftKey: true, key: 'D' }, false],
    [{ ctrlKey: true, shiftKey: true, key: 'e' }, false],
    [{ metaKey: true, shiftKey: true, key: 'd' }, true],
    [{ metaKey: true, shiftKey: false, key: 'd' }, false],
  ])('takes %o as the debug shortcut: %s', (event, expected) => {
    expect(isDebugShortcut(event)).toBe(expected);
  });
});

describe('transport readout', () => {
  const look = (transport) => transportLook({ ...initialMeters, transport: { ...initialMeters.transport, ...transport } });

  it.each([
    ['no tempo', { bpm: 0 }, 'no clock', 'No transport from the host', 0.3],
    ['a stopped transport', { bpm: 124, ppq: 6, barStart: 4 }, '124 BPM · bar 2.3', 'Host transport stopped', 0.3],
    ['a playing transport half a beat in', { playing: true, bpm: 99.5, ppq: 4.5, barStart: 4 }, '99.5 BPM · bar 2.1', 'Host transport', 0.6],
  ])('shows %s', (_, transport, text, title, dot) => {
    const shown = look(transport);
    expect(shown.text).toBe(text);
    expect(shown.title).toBe(title);
    expect(shown.dot).toBeCloseTo(dot, 9);
  });

  it('shows a tempo with one decimal only when it has a fraction', () => {
    expect(tempoText(120)).toBe('120');
    expect(tempoText(120.25)).toBe('120.3');
  });
});
