import { act, render } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { App } from '../shell/App.jsx';
import { createFakeLiveNative } from '../testing/fakeLiveNative.js';
import { installFakeLiveBackend } from '../testing/liveOpsHarness.js';

// The page against a Live that answers one request every 1.5 s through the
// serial bridge: every poll that finds its last run still waiting skips its
// tick, so what waits stays bounded, and the page follows Live again once it
// answers at speed.
const SLOW_MS = 1500;
let scripted;
let fake;
beforeAll(async () => {
  scripted = await installFakeLiveBackend();
});
afterAll(() => scripted.remove());
beforeEach(() => {
  vi.useFakeTimers();
  fake = createFakeLiveNative();
  scripted.handlers.tessivaLive = (o) => fake.handle(o);
});
afterEach(() => vi.useRealTimers());

const run = (ms) => act(() => vi.advanceTimersByTimeAsync(ms));
const label = () => document.querySelector('.target__label').textContent;
const select = (track, scene) => {
  fake.live.selection = { ...fake.live.selection, highlighted_slot: { track, scene, has_clip: false } };
};

describe('the page\'s polls of a slow Live', () => {
  it('keep what waits bounded and follow Live again once it answers', async () => {
    render(<App />);
    await run(2000);
    expect(label()).toBe('Bass · slot 3');

    fake.slow(SLOW_MS);
    const waiting = [];
    for (let second = 0; second < 180; second += 1) {
      await run(1000);
      waiting.push(fake.inFlight());
    }
    // A set read of four commands, one selection read and the pings.
    expect(fake.maxInFlight()).toBeLessThanOrEqual(8);
    expect(Math.max(...waiting.slice(120))).toBeLessThanOrEqual(Math.max(...waiting.slice(0, 60)));

    select(0, 3);
    fake.slow(0);
    await run(30000);
    expect(fake.inFlight()).toBe(0);
    expect(label()).toBe('Drums · slot 4');
  }, 60000); // three and a half minutes of polling through the whole page: seconds of work on a busy machine
});

// One read that never answers (a lost callback): its poll waits out its run's
// limit and then reads again, and the page takes the later answer.
const never = () => new Promise(() => {});
describe('a poll whose read never answers', () => {
  const liveOnce = (type) => {
    let lost = false;
    scripted.handlers.tessivaLive = (o) => {
      if (!lost && o.action === 'command' && o.type === type) {
        lost = true;
        return never();
      }
      return fake.handle(o);
    };
  };
  let answering = false;
  const locates = () => scripted.callsOf('morvProject').filter((c) => c.params[0].action === 'locate').length;

  it.each([
    ['the set read', () => liveOnce('get_tracks'), () => { fake.live.set.tracks[1].name = 'Sub'; },
      () => label() === 'Sub · slot 3'],
    ['the selection', () => liveOnce('get_selection'), () => select(0, 3), () => label() === 'Drums · slot 4'],
    ['the project title', () => {
      // Every hook that follows the set polls the title: all of them are lost.
      scripted.handlers.morvProject = (o) => {
        if (o.action === 'locate') return { name: 'Night Drive', folder: '/m/Night Drive' };
        if (o.action !== 'title') return { ok: true };
        return answering ? 'Night Drive - Ableton Live 12' : never();
      };
    }, () => { answering = true; }, () => locates() >= 1],
  ])('%s reads again after its limit', async (_, loseFirst, change, followed) => {
    answering = false;
    loseFirst();
    render(<App />);
    await run(2000);
    change();
    await run(9000);
    expect(followed()).toBe(false);
    await run(9000);
    expect(followed()).toBe(true);
    delete scripted.handlers.morvProject;
  });
});
