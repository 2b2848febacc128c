import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, it } from 'vitest';
import { bindLiveCommands, fakeLiveSuite } from '../fakes/liveKit/index.js';
import { harnessSession } from './harness.js';
import { artefact } from './session.js';

// A turn in the chat view whose model asks for wubs on the bass track: the
// page's real tools reach the real Remote Script in the fake Live.
const here = path.dirname(fileURLToPath(import.meta.url));
const at = fakeLiveSuite('sound_tools.json');
const session = harnessSession({
  entry: path.join(here, 'soundTurn', 'harness.jsx'),
  title: 'Sound turn',
  style: '.harness { height: 640px; max-width: 900px; padding: 16px; }',
});
const BASS = 0;

it('writes the wubs clip on the bass track, shows its card, and lands its envelopes', async () => {
  const { page } = session;
  await bindLiveCommands(page, at.send);
  await page.addInitScript(() => {
    window.plan = {
      calls: [{ name: 'wubs', input: { track_name: 'Bass', where: { track_index: 0, clip_index: 2 }, style: 'dubstep', bars: 2, seed: 4 } }],
      reply: 'Two bars of dubstep wubs on Bass, slot 3, with the filter wobbling.',
    };
  });
  await page.goto(session.server.url);
  const box = page.getByRole('textbox', { name: 'Message' });
  await box.fill('Wubs on the bass');
  await box.press('Enter');

  const card = page.locator('.harness-card');
  await card.getByText(/^Wubs dubstep · track 0 · slot 3 · \d+ notes · written$/).waitFor();
  await page.getByText('Two bars of dubstep wubs on Bass, slot 3, with the filter wobbling.').waitFor();
  const [answer] = await page.evaluate(() => window.results);
  expect(answer.error).toBe(false);
  const result = JSON.parse(answer.content);
  expect(result).toMatchObject({ track: 'Bass', device: 'Serum 2', style: 'dubstep', bars: 2, where: 'session slot 2' });

  const clip = (await at.live.op('clips')).tracks[BASS].slots[2];
  expect(clip).toMatchObject({ name: 'Wubs dubstep', length: 8 });
  expect(clip.notes).toHaveLength(result.notes);
  expect(await card.textContent()).toContain(`${result.notes} notes`);
  const { envelopes } = await at.live.op('envelopes', { track_index: BASS, clip_index: 2 });
  expect(envelopes.map((e) => [e.device, e.parameter, e.points.length])).toEqual(result.lanes.map((l) => [...l.parameter.split(': '), l.points]));
  await page.screenshot({ path: artefact('sound-turn-wubs.png') });
});
