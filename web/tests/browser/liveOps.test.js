import { describe, expect, it } from 'vitest';
import { artefact, browserSession } from './session.js';

// The page's Live operations in chromium against the browser preview's sample
// set: the target follows the sample selection, a write into a taken slot
// asks, Replace writes, and the next read of the set shows the new clip.
// The writes come through the object the test's page script puts on the
// window (the tabs' Write buttons call the same function).
const session = browserSession();
const page = () => session.page;

async function openPreview() {
  await page().addInitScript({ content: 'window.__tessivaProbe = {};' });
  await page().goto(session.server.url);
  await page().locator('.app').waitFor();
}

const readout = () => page().locator('.target');
const chords = {
  name: 'Chords', length: 8,
  notes: [{ pitch: 57, start: 0, duration: 4, velocity: 96, mute: false }, { pitch: 53, start: 4, duration: 4, velocity: 96, mute: false }],
};

describe('Live operations in the browser preview', () => {
  it('follows the sample selection, asks before writing over a clip, and shows what Replace wrote', async () => {
    await openPreview();
    await expect.poll(() => readout().locator('.target__label').textContent()).toBe('Pads · slot 2');
    expect(await readout().getAttribute('title')).toBe('Clips are written to Pads · slot 2 · empty. Select a slot in Live to change it.');

    await page().evaluate((item) => {
      const { live } = window.__tessivaProbe;
      live.setTarget({ track: 2, slot: 0, mode: 'session' });
      return live.write(item);
    }, chords);
    const question = page().getByRole('alertdialog', { name: 'Slot is taken' });
    await expect.poll(() => question.locator('.toast__text').textContent()).toBe('Slot 1 on Pads has "Am F C G".');
    expect(await question.locator('button').allTextContents()).toEqual(['Replace', 'Write to slot 2', 'Cancel']);
    await page().screenshot({ path: artefact('live-ops-question.png') });

    await question.getByRole('button', { name: 'Replace' }).click();
    const toast = page().getByRole('status');
    await expect.poll(() => toast.locator('.toast__text').textContent()).toBe('Wrote "Chords" to Pads, slot 1 (2 notes, 8 beats).');
    expect(await toast.getByRole('button', { name: 'Undo' }).count()).toBe(1);
    await expect.poll(() => readout().getAttribute('title')).toBe('Clips are written to Pads · slot 1 · "Chords". Select a slot in Live to change it.');
    await expect.poll(() => page().evaluate(() => window.__tessivaProbe.live.getState().clipNotes?.notes.map((n) => n.pitch))).toEqual([57, 53]);
    await page().screenshot({ path: artefact('live-ops-written.png') });
  });

  it('moves the target to the free slot above when asked, and writes there', async () => {
    await openPreview();
    await expect.poll(() => readout().locator('.target__label').textContent()).toBe('Pads · slot 2');
    await page().evaluate((item) => {
      const { live } = window.__tessivaProbe;
      live.setTarget({ track: 1, slot: 0, mode: 'session' });
      return live.write(item);
    }, chords);
    await page().getByRole('button', { name: 'Write to slot 2' }).click();
    await expect.poll(() => page().getByRole('status').locator('.toast__text').textContent()).toBe('Wrote "Chords" to Bass, slot 2 (2 notes, 8 beats).');
    // The sample selection has not changed, so the moved target stays.
    await expect.poll(() => readout().getAttribute('title')).toBe('Clips are written to Bass · slot 2 · "Chords". Select a slot in Live to change it.');
  });

  it('hears notes in a spare slot of the target track and takes the clip away again', async () => {
    await openPreview();
    await expect.poll(() => readout().locator('.target__label').textContent()).toBe('Pads · slot 2');
    const heard = await page().evaluate(async (notes) => {
      const { live } = window.__tessivaProbe;
      await live.hear(notes, 8);
      return live.getState().audition;
    }, chords.notes);
    expect(heard).toMatchObject({ track: 2, slot: 7 });
    const audition = () => page().evaluate(() => window.__tessivaProbe.command('get_clips')
      .then((r) => r.tracks[2].clips.filter((c) => c.name === 'Tessiva audition').map(({ index, playing, looping }) => ({ index, playing, looping }))));
    expect(await audition()).toEqual([{ index: 7, playing: true, looping: false }]);
    await page().evaluate(() => window.__tessivaProbe.live.stopHearing());
    expect(await audition()).toEqual([]);
  });
});
