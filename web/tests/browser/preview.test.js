import { describe, expect, it } from 'vitest';
import { tabs } from '../../src/shell/tabs.js';
import { artefact, browserSession } from './session.js';

// The page alone in chromium, against the preview's sample set: the padded
// track list, the commands it lacks, the Live link dialog, the debug report,
// and one walk through every tab and dialog.
const session = browserSession();
const page = () => session.page;

async function openPreview(query = '') {
  await page().addInitScript({ content: 'window.__tessivaProbe = {};' });
  await page().goto(`${session.server.url}${query}`);
  await page().locator('.app').waitFor();
}

const trackNames = () => page().evaluate(() => window.__tessivaProbe.live.getState().set.tracks.map((t) => t.name));

describe('the browser preview', () => {
  it('pads the sample set to the tracks the address asks for', async () => {
    await openPreview('?tracks=7');
    await expect.poll(trackNames).toEqual(['Kick', 'Bass', 'Pads', 'Lead', 'Vocal', 'Track 6', 'Track 7']);
  });

  it('answers only the commands it has', async () => {
    await openPreview();
    const answers = await page().evaluate(async () => {
      const run = (type, params) => window.__tessivaProbe.command(type, params)
        .then((result) => ({ result }), (error) => ({ error: error.message }));
      return Promise.all([run('get_master_info', {}), run('get_clip_notes', { track_index: 9 }), run('ping', {})]);
    });
    expect(answers).toEqual([
      { error: 'Preview has no get_master_info' },
      { error: 'No track 9' },
      { result: { bridge: 'TessivaLive', version: 'preview' } },
    ]);
  });

  it('reports a link to Live 12.1 with script 0.8.0 on port 9879', async () => {
    await openPreview();
    await page().locator('.live-pill').click();
    const dialog = page().locator('dialog.live');
    await dialog.waitFor({ state: 'visible' });
    await expect.poll(() => dialog.locator('.live__state').textContent()).toBe('Connected to Live 12.1 (script 0.8.0) on port 9879.');
  });

  it('saves a sample debug report without a screenshot', async () => {
    await openPreview();
    await page().keyboard.press('Control+Shift+D');
    const note = page().locator('.debug-note');
    await note.waitFor();
    expect(await note.locator('.debug-note__text').textContent()).toBe('Saved state.json, trace.txt (no screenshot on this platform)');
    expect(await note.locator('.debug-note__dir').textContent()).toContain('Morvenix\\Tessiva\\debug\\');
  });

  it('walks through every tab and both dialogs', async () => {
    await openPreview();
    for (const { id, label } of tabs) {
      await page().getByRole('tab', { name: label, exact: true }).click();
      const panel = page().locator(`#wks-panel-${id}`);
      await panel.waitFor({ state: 'visible' });
      expect(await panel.evaluate((p) => p.getBoundingClientRect().height)).toBeGreaterThan(100);
      await page().screenshot({ path: artefact(`preview-tab-${id}.png`) });
    }
    await page().locator('button.settings__cog').click();
    const settings = page().locator('dialog.settings');
    await settings.waitFor({ state: 'visible' });
    expect(await settings.getByText('Browser preview (sample data)').count()).toBe(0); // on About only
    await page().locator('#settings-nav-about').click();
    await settings.getByText('Browser preview (sample data)').waitFor();
    await page().screenshot({ path: artefact('preview-settings.png') });
    await page().keyboard.press('Escape');
    await page().locator('.live-pill').click();
    await page().locator('dialog.live').waitFor({ state: 'visible' });
    await page().screenshot({ path: artefact('preview-live-dialog.png') });
  });
});
