import { copyFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, describe, expect, it } from 'vitest';
import { buildHarness } from './harness.js';
import { artefact, browserSession, dist } from './session.js';

// The hook that follows Live's window title in chromium, against a scripted
// plug-in, and the per-set tessiva.json written through it.
const here = path.dirname(fileURLToPath(import.meta.url));
let folder;
const session = browserSession({
  folder: async () => {
    folder = await buildHarness({ entry: path.join(here, 'project', 'harness.jsx'), title: 'Project location',
      style: '.harness { max-width: 560px; padding: 16px; }' });
    copyFileSync(path.join(dist, 'index2.js'), path.join(folder, 'index2.js'));
    return folder;
  },
});
afterAll(() => {
  if (folder) rmSync(folder, { recursive: true, force: true });
});
const page = () => session.page;
const callsOf = (action) => page().evaluate((a) => window.scripted.callsOf('morvProject').filter((c) => c.params[0].action === a).length, action);

async function open() {
  await page().goto(session.server.url);
  await page().getByLabel('set').getByText('Night Drive').waitFor();
}

describe('the open set on the page', () => {
  it('locates once per window title and again when another set is opened', async () => {
    await open();
    expect(await page().getByLabel('folder').textContent()).toBe('/music/Night Drive Project');
    // Two more polls of the same title locate nothing more.
    await page().waitForFunction(() => window.scripted.callsOf('morvProject').filter((c) => c.params[0].action === 'title').length >= 3,
      null, { timeout: 15000 });
    expect(await callsOf('locate')).toBe(1);

    await page().evaluate(() => { window.title = '*Second Set* [Night Drive Project] - Ableton Live 12 Suite'; });
    await page().getByLabel('set').getByText('Second Set').waitFor({ timeout: 6000 });
    expect(await callsOf('locate')).toBe(2);
    await page().screenshot({ path: artefact('project-location.png') });
  });

  it("writes this set's working key into tessiva.json and keeps another set's entry", async () => {
    await open();
    await page().evaluate(() => {
      window.files['tessiva.json'] = JSON.stringify({ sets: { 'Other Set': { harmony: { key: 4, scaleId: 'major' }, extra: 1 } }, note: 'x' });
    });
    await page().getByRole('button', { name: 'Keep the key with the set' }).click();
    await page().waitForFunction(() => window.saved === 1);
    const text = await page().evaluate(() => window.files['tessiva.json']);
    expect(JSON.parse(text)).toEqual({
      sets: { 'Other Set': { harmony: { key: 4, scaleId: 'major' }, extra: 1 }, 'Night Drive': { harmony: { key: 9, scaleId: 'dorian' } } },
      note: 'x',
    });
    expect(text).toContain('\n  "sets": {\n    "Other Set"');
  });
});
