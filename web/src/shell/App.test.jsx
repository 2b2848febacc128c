import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadJuceHelper } from '../bridge/nativeBridge.js';
import { defaultHarmonyState, setHarmony } from '../harmony/workingKey.js';
import { installScriptedBackend } from '../testing/scriptedBackend.js';
import { App } from './App.jsx';
import { PING_LIMIT_MS, useLiveStatus } from './useLiveStatus.js';

// One backend for the whole file: the framework's library binds to the first
// one it sees, as it does once per page load.
let scripted;
const actions = () => scripted.callsOf('tessivaLive').map((call) => call.params[0].action);
const flush = () => act(async () => {
  await vi.advanceTimersByTimeAsync(0);
});

beforeAll(async () => {
  scripted = installScriptedBackend({}, { tessivaVersion: ['0.12.0'] });
  await loadJuceHelper(); // as the page does when the bundle loads
});
afterAll(() => scripted.remove());

beforeEach(() => {
  vi.useFakeTimers();
  scripted.calls.length = 0;
  for (const name of Object.keys(scripted.handlers)) delete scripted.handlers[name];
  scripted.handlers.tessivaLive = ({ action }) => ({ connected: true, status: action, liveVersion: '12.1', installed: true });
  scripted.handlers.tessivaDebug = () => true;
});
afterEach(() => {
  vi.useRealTimers();
  window.history.replaceState(null, '', '/');
});

describe('Live status polling', () => {
  it('asks once, pings at once and then every 6 s, every 2 s while the dialog is open', async () => {
    const { result, rerender } = renderHook(({ open }) => useLiveStatus(open), { initialProps: { open: false } });
    await flush();
    expect(actions()).toEqual(['status', 'ping']);
    expect(result.current[0]).toMatchObject({ connected: true, liveVersion: '12.1' });

    await act(() => vi.advanceTimersByTimeAsync(12000));
    expect(actions().slice(2)).toEqual(['ping', 'ping']);

    scripted.calls.length = 0;
    rerender({ open: true });
    await flush();
    expect(actions()).toEqual(['status', 'ping']);
    await act(() => vi.advanceTimersByTimeAsync(6000));
    expect(actions()).toEqual(['status', 'ping', 'ping', 'ping', 'ping']);

    scripted.calls.length = 0;
    rerender({ open: false });
    await flush();
    await act(() => vi.advanceTimersByTimeAsync(5999));
    expect(actions()).toEqual(['status', 'ping']);
  });

  it('does not ping again while the last ping is unanswered within its limit, and keeps the status on a null answer', async () => {
    const releases = [];
    scripted.handlers.tessivaLive = ({ action }) => (action === 'status'
      ? { connected: false, installed: true, status: 'waiting' }
      : new Promise((resolve) => { releases.push(resolve); }));
    // With the dialog open a ping is due every 2000 ms; a ping that never
    // answers holds up the ticks until its 5000 ms limit, then the next one runs.
    const { result } = renderHook(() => useLiveStatus(true));
    await flush();
    await act(() => vi.advanceTimersByTimeAsync(PING_LIMIT_MS + 999));
    expect(actions()).toEqual(['status', 'ping']);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(actions()).toEqual(['status', 'ping', 'ping']);
    expect(result.current[0]).toMatchObject({ status: 'waiting' });
    await act(async () => releases[0]('not an object'));
    expect(result.current[0]).toMatchObject({ status: 'waiting' });
    await act(async () => releases[1]({ connected: true, installed: true, status: 'connected' }));
    expect(result.current[0]).toMatchObject({ status: 'connected' });
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(actions()).toEqual(['status', 'ping', 'ping', 'ping']);
  });
});

describe('App', () => {
  const tab = (name) => screen.getByRole('tab', { name });
  const visiblePanels = () => [...document.querySelectorAll('.tessiva__panel')].filter((p) => !p.hidden).map((p) => p.id);

  it('shows the header and the Harmony panel first, and says it is ready once', async () => {
    render(<App />);
    await flush();
    expect(screen.getByRole('img', { name: 'Morvenix' }).getAttribute('src')).toBe('./tibo-head.png');
    expect(screen.getByRole('navigation', { name: 'Workspace' })).toBeTruthy();
    expect(visiblePanels()).toEqual(['wks-panel-harmony']);
    expect(document.querySelectorAll('.tessiva__panel')).toHaveLength(4);
    expect(document.querySelector('#wks-panel-key .card.card--key .card__subtitle').textContent).toBe('Listens to the audio on this track');
    expect(screen.getByRole('button', { name: 'Live 12.1' }).className).toContain('pill--on');
    expect(document.querySelector('.target').textContent).toBe('Tono slot');
    const traces = scripted.callsOf('tessivaDebug').map((call) => call.params[0]);
    expect(traces).toEqual([{ action: 'trace', line: 'page ready' }]);
    expect(scripted.callsOf('tessivaGetInfo')).toHaveLength(1);
    expect(scripted.callsOf('tessivaGetPeers')).toHaveLength(1);
  });

  it('switches tabs, keeps every panel mounted and remembers the choice', async () => {
    render(<App />);
    await flush();
    fireEvent.click(tab('Generate'));
    expect(visiblePanels()).toEqual(['wks-panel-generate']);
    expect(document.querySelectorAll('.tessiva__panel')).toHaveLength(4);
    expect(window.localStorage.getItem('tessiva.tab')).toBe('generate');
    expect(tab('Generate').getAttribute('aria-selected')).toBe('true');
  });

  it('shows the working key in the header, following it, and opens the Key tab on a click', async () => {
    render(<App />);
    await flush();
    const key = screen.getByTitle(/^The key Harmony and Generate write in\./);
    expect(key.title).toBe('The key Harmony and Generate write in. Detect key sets it; click a key on the wheel, or pick one in Harmony, to override.');
    expect(key.textContent).toBe('KeyA minor8A');
    act(() => setHarmony({ key: 2, scaleId: 'dorian' }));
    expect(key.textContent).toBe('KeyD dorian');
    act(() => setHarmony(defaultHarmonyState));
    fireEvent.click(key);
    expect(visiblePanels()).toEqual(['wks-panel-key']);
  });

  it('saves a debug report on Ctrl+Shift+D and shows its note for 12 s', async () => {
    const dumps = [];
    scripted.handlers.tessivaDebug = (options) => {
      if (options.action !== 'dump') return true;
      dumps.push(options.page);
      return { ok: true, dir: '/home/you/.config/Morvenix/Tessiva/debug/20261110-093000-Tessiva', files: ['state.json', 'trace.txt'], screenshot: false };
    };
    render(<App />);
    await flush();
    const event = new KeyboardEvent('keydown', { key: 'D', ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true });
    act(() => {
      window.dispatchEvent(event);
    });
    expect(event.defaultPrevented).toBe(true);
    await flush();
    expect(dumps).toEqual([{ theme: 'navy', target: null, harmony: { key: 9, scaleId: 'minor' }, liveConnected: true, tracks: 0, assistant: false }]);
    expect(document.querySelector('.debug-note__text').textContent).toBe('Saved state.json, trace.txt (no screenshot on this platform)');

    fireEvent.click(screen.getByRole('button', { name: 'Open folder' }));
    await flush();
    expect(scripted.callsOf('tessivaDebug').at(-1).params[0]).toEqual({ action: 'open', dir: '/home/you/.config/Morvenix/Tessiva/debug/20261110-093000-Tessiva' });

    await act(() => vi.advanceTimersByTimeAsync(11900));
    expect(document.querySelector('.debug-note')).toBeTruthy();
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(document.querySelector('.debug-note')).toBeNull();
  });

  it('shows why a debug report failed, without a folder', async () => {
    scripted.handlers.tessivaDebug = (options) => (options.action === 'dump' ? { ok: false, error: 'Could not create /x: denied' } : true);
    render(<App />);
    await flush();
    act(() => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'd', ctrlKey: true, shiftKey: true }));
    });
    await flush();
    expect(document.querySelector('.debug-note__text').textContent).toBe('Could not create /x: denied');
    expect(screen.queryByRole('button', { name: 'Open folder' })).toBeNull();
  });
});
