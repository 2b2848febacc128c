import { describe, expect, it } from 'vitest';
import { loadWithPlugin } from './pluginPage.js';
import { artefact, browserSession } from './session.js';

// The debug note over an open modal dialog: seen, and its button works.
const DIR = '/home/you/.config/Morvenix/Tessiva/debug/20261110-093000-Tessiva';

const session = browserSession();
const page = () => session.page;
const note = () => page().locator('.debug-note');
const openFolder = () => page().getByRole('button', { name: 'Open folder' });
const dialog = () => page().locator('dialog.live');

async function load() {
  await loadWithPlugin(page(), session.server.url, {});
  await page().evaluate((dir) => {
    window.scripted.handlers.tessivaDebug = (o) => (o.action === 'dump' ? { ok: true, dir, files: ['state.json', 'trace.txt'], screenshot: true } : true);
  }, DIR);
}

const opened = () => page().evaluate(() => window.scripted.callsOf('tessivaDebug').map((c) => c.params[0]).filter((o) => o.action === 'open'));

// The topmost element at the middle of the button is the button itself.
const onTop = () => openFolder().evaluate((b) => {
  const box = b.getBoundingClientRect();
  return b.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
});

describe('the debug note', () => {
  it('shows above the Live link dialog, with a working Open folder', async () => {
    await load();
    await page().locator('.live-pill').click();
    await dialog().waitFor({ state: 'visible' });
    await page().keyboard.press('Control+Shift+D');
    await note().waitFor();
    // the note finds its dialog through a mutation observer: wait for its move
    await expect.poll(onTop).toBe(true);
    await page().screenshot({ path: artefact('debug-note-over-dialog.png') });
    await openFolder().click();
    expect(await opened()).toEqual([{ action: 'open', dir: DIR }]);
    // Closing the dialog brings the note back to the page.
    await page().keyboard.press('Escape');
    await expect.poll(() => dialog().evaluate((d) => d.open)).toBe(false);
    expect(await note().count()).toBe(1);
    await expect.poll(onTop).toBe(true);
  });

  it('moves above a dialog that opens while it shows', async () => {
    await load();
    await page().keyboard.press('Control+Shift+D');
    await note().waitFor();
    await page().locator('.live-pill').click();
    await dialog().waitFor({ state: 'visible' });
    await expect.poll(onTop).toBe(true);
    await openFolder().click();
    expect(await opened()).toHaveLength(1);
  });

  it("says why the plug-in's call failed", async () => {
    await load();
    await page().evaluate(() => {
      window.scripted.handlers.tessivaDebug = (o) => {
        if (o.action === 'dump') throw new Error('The debug folder is on a full disk.');
        return true;
      };
    });
    await page().keyboard.press('Control+Shift+D');
    await note().waitFor();
    expect(await note().locator('.debug-note__text').textContent()).toBe('The debug folder is on a full disk.');
    expect(await openFolder().count()).toBe(0);
  });
});
