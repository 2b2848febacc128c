import { act, render } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { App } from '../shell/App.jsx';
import { createFakeLiveNative } from '../testing/fakeLiveNative.js';
import { installFakeLiveBackend } from '../testing/liveOpsHarness.js';

// The page against a Live that stops answering for a while: every poll that
// finds its last run still waiting skips its tick, so what waits stays
// bounded, and the page follows Live again once it answers.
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

    fake.hold();
    fake.commands.length = 0;
    await run(60000);
    // One ping, one set read of four commands and one selection read.
    expect(fake.maxInFlight()).toBeLessThanOrEqual(6);
    const sent = fake.commandTypes();
    expect(sent.filter((type) => type === 'get_selection')).toHaveLength(1);
    expect(sent.filter((type) => type === 'get_clips').length).toBeLessThanOrEqual(1);

    select(0, 3);
    fake.release();
    await run(1000);
    expect(fake.inFlight()).toBe(0);
    await run(1000);
    expect(label()).toBe('Drums · slot 4');
  });
});
