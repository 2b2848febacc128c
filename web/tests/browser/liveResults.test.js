import { describe, expect, it } from 'vitest';
import { loadWithPlugin } from './pluginPage.js';
import { artefact, browserSession } from './session.js';

// What the Live link dialog shows must belong to the link as it is now: no
// result of an earlier opening, none from before the link's state changed.
const DEFAULT = '/home/you/Documents/Ableton/User Library/Remote Scripts';
const INSTALLED = { [DEFAULT]: '0.9.0' };
const PORT_TEXT = 'Live is not answering on port 9879. Is Live open with TessivaLive selected as a Control Surface?';
const CONNECTED = 'Connected to Live 12.1.5 (script 0.9.0) on port 9879.';

const session = browserSession();
const page = () => session.page;
const dialog = () => page().locator('dialog.live');
const stateLine = () => dialog().locator('.live__state');
const button = (name) => dialog().getByRole('button', { name, exact: true });
const besideOf = (name) => button(name).locator('xpath=..').locator('.live__note');
const installNote = () => dialog().locator('.live__step').first().locator('.live__note');
// The Live link's own actions; the page's Live commands poll alongside.
const actions = () => page().evaluate(() => window.fakeLive.actions().filter((action) => action !== 'command'));

// The page's timers stand still until the test moves them.
async function load(options) {
  await loadWithPlugin(page(), session.server.url, options, { clock: true });
  const now = await page().evaluate(() => Date.now());
  await page().clock.pauseAt(now + 1000);
}

async function openDialog() {
  await page().locator('.live-pill').click();
  await dialog().waitFor({ state: 'visible' });
}

describe('the Live link dialog keeps only fresh results', () => {
  it('drops a failed test and find once Live comes up', async () => {
    await load({ running: false, installed: INSTALLED });
    await openDialog();
    await button('Test the link').click();
    await expect.poll(() => besideOf('Test the link').textContent()).toBe(PORT_TEXT);
    await button('Find my track').click();
    await expect.poll(() => besideOf('Find my track').count()).toBe(1);
    await button('Install again').click();
    await expect.poll(() => installNote().textContent()).toBe('Installed version 0.9.0. Restart Live, then do step 2.');
    await page().screenshot({ path: artefact('live-fresh-before.png') });

    await page().evaluate(() => window.fakeLive.startLive());
    await page().clock.runFor(2000);
    await expect.poll(() => stateLine().textContent()).toBe(CONNECTED);
    expect(await dialog().locator('.live__note--error').count()).toBe(0);
    expect(await besideOf('Test the link').count()).toBe(0);
    expect(await besideOf('Find my track').count()).toBe(0);
    expect(await installNote().textContent()).toBe('Installed, version 0.9.0.');
    await page().screenshot({ path: artefact('live-fresh-after.png') });
  });

  it('keeps a test that connected the link itself, and its tracks', async () => {
    await load({ installed: INSTALLED });
    // The link is up but the bridge has not been asked yet: the state says installed.
    await page().evaluate(() => {
      window.fakeLive.stopLive();
      window.fakeLive.bridge.connection = null;
    });
    await page().clock.runFor(6000);
    await openDialog();
    await expect.poll(() => stateLine().textContent()).toBe('Script installed, Live is not answering on port 9879.');
    await page().evaluate(() => window.fakeLive.startLive());
    await button('Test the link').click();
    await expect.poll(() => stateLine().textContent()).toBe(CONNECTED);
    expect(await besideOf('Test the link').textContent()).toBe('Live 12.1.5 answered in 3 ms. 124.0 BPM, 4/4, 3 tracks, playing.');
    expect(await dialog().locator('.live__tracks tbody tr').count()).toBe(5);
  });

  it('starts each opening afresh, with one ping', async () => {
    await load({ installed: INSTALLED });
    await openDialog();
    await button('Test the link').click();
    await expect.poll(() => dialog().locator('.live__tracks').count()).toBe(1);
    await button('Find my track').click();
    await expect.poll(() => besideOf('Find my track').count()).toBe(1);
    await page().keyboard.press('Escape');
    await expect.poll(() => dialog().evaluate((d) => d.open)).toBe(false);

    const before = (await actions()).length;
    await openDialog();
    await expect.poll(async () => (await actions()).slice(before)).toEqual(['status', 'ping']);
    expect(await dialog().locator('.live__note--ok, .live__note--error').count()).toBe(0);
    expect(await dialog().locator('.live__tracks').count()).toBe(0);
    // The faster polling carries on from there: one ping every 2 s.
    await page().clock.runFor(2000);
    expect((await actions()).slice(before)).toEqual(['status', 'ping', 'ping']);
  });
});

describe('the port, the track types and the adopt buttons', () => {
  it('applies the port on Enter', async () => {
    await load({ livePort: 9880, installed: INSTALLED });
    await openDialog();
    await dialog().locator('summary', { hasText: 'Advanced' }).click();
    const port = dialog().getByLabel('Port');
    await port.fill('9880');
    await port.press('Enter');
    await expect.poll(() => stateLine().textContent()).toBe('Connected to Live 12.1.5 (script 0.9.0) on port 9880.');
    const sent = (await page().evaluate(() => window.fakeLive.calls)).filter((o) => o.action === 'setPort');
    expect(sent).toEqual([{ action: 'setPort', port: 9880 }]);
    // Enter on a port the script cannot use does nothing, as Apply does.
    await port.fill('80');
    await port.press('Enter');
    expect(await dialog().evaluate((d) => d.open)).toBe(true);
    expect((await page().evaluate(() => window.fakeLive.calls)).filter((o) => o.action === 'setPort')).toHaveLength(1);
  });

  it('shows the types capitalised and names each adopt button after its track', async () => {
    await load({ installed: INSTALLED });
    await page().evaluate(() => {
      window.fakeLive.live.set.tracks.push({
        index: 3, kind: 'track', name: 'Bus', colour: '#888888', muted: false, soloed: false, volume: 0.85, pan: 0, devices: [], type: 'group',
      });
    });
    await openDialog();
    await button('Test the link').click();
    const rows = dialog().locator('.live__tracks tbody tr');
    await expect.poll(() => rows.count()).toBe(6);
    expect(await rows.evaluateAll((trs) => trs.map((tr) => tr.cells[1].textContent))).toEqual(['MIDI', 'MIDI', 'Audio', 'Group', 'Return', 'Master']);
    for (const name of ['Drums', 'Bass', 'Vox', 'Bus', 'A Reverb', 'Main']) {
      expect(await dialog().getByRole('button', { name: `I'm on this: ${name}`, exact: true }).count()).toBe(1);
    }
    await dialog().getByRole('button', { name: "I'm on this: Vox", exact: true }).click();
    await expect.poll(() => dialog().evaluate((d) => d.open)).toBe(false);
    await openDialog();
    await button('Test the link').click();
    const me = dialog().getByRole('button', { name: 'This is me: Vox', exact: true });
    await me.waitFor();
    expect(await me.isDisabled()).toBe(true);
    await dialog().locator('.live__tracks').screenshot({ path: artefact('live-track-types.png') });
  });
});
