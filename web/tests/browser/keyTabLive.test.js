import { copyFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, it } from 'vitest';
import { buildHarness } from './harness.js';
import { artefact, browserSession, dist } from './session.js';

// "Set Live to" in chromium: the Key tab sends Live's own scale name through
// the Live link, says so, and reads the set again.
const here = path.dirname(fileURLToPath(import.meta.url));
let folder;
const session = browserSession({
  folder: async () => {
    folder = await buildHarness({ entry: path.join(here, 'keyTab', 'harness.jsx'), title: 'Key tab', style: '.app { padding: 10px; }' });
    copyFileSync(path.join(dist, 'index2.js'), path.join(folder, 'index2.js'));
    return folder;
  },
});
afterAll(() => folder && rmSync(folder, { recursive: true, force: true }));
const page = () => session.page;
const setLive = () => page().locator('.live-scale');
const toast = () => page().locator('.toast');
const sent = () => page().evaluate(() => window.fakeLive.calls
  .filter((c) => c.action === 'command' && c.type === 'set_song').map((c) => c.params));

async function open() {
  await page().goto(session.server.url);
  await expect.poll(() => setLive().textContent()).toBe('Set Live to A minor');
}

describe('Set Live to in chromium', () => {
  it("sends the working key with Live's scale name and then reads Live in it", async () => {
    await open();
    expect(await setLive().getAttribute('title')).toBe("Set Live's key and Scale to A minor, so Live's MIDI tools and Scale mode follow it");
    await setLive().click();
    await expect.poll(() => toast().textContent()).toBe("Live's Scale is now A minor.");
    expect(await sent()).toEqual([{ root_note: 9, scale_name: 'Minor' }]);
    await expect.poll(() => setLive().textContent()).toBe('Live is in A minor');
    expect(await setLive().isDisabled()).toBe(true);
    expect(await setLive().getAttribute('title')).toBe("Live's Scale is already this key");

    // A key picked on the wheel, then a mode: each is sent as Live names it.
    await page().getByRole('button', { name: 'Db minor (12A)' }).click();
    await setLive().click();
    await expect.poll(() => setLive().textContent()).toBe('Live is in Db minor');
    await page().getByRole('button', { name: /^Mode/ }).click();
    await page().getByRole('option', { name: 'Harmonic minor' }).click();
    await expect.poll(() => setLive().textContent()).toBe('Set Live to Db harmonic minor');
    await setLive().click();
    await expect.poll(() => setLive().textContent()).toBe('Live is in Db harmonic minor');
    expect(await sent()).toEqual([
      { root_note: 9, scale_name: 'Minor' }, { root_note: 1, scale_name: 'Minor' }, { root_note: 1, scale_name: 'Harmonic Minor' },
    ]);
    await page().screenshot({ path: artefact('key-tab-set-live.png') });
  });

  it('says why Live did not take it and stays as it was', async () => {
    await open();
    await page().evaluate(() => {
      window.fakeLive.live.failures.set_song = { error: 'This Live has no scale_name for scripts' };
    });
    const readsBefore = await page().evaluate(() => window.reads);
    await setLive().click();
    await expect.poll(() => toast().textContent()).toBe("Could not set Live's Scale: This Live has no scale_name for scripts");
    expect(await toast().getAttribute('class')).toBe('toast toast--warn');
    await expect.poll(() => page().evaluate(() => window.reads)).toBe(readsBefore + 1);
    expect(await setLive().textContent()).toBe('Set Live to A minor');
    expect(await setLive().isDisabled()).toBe(false);
  });
});
