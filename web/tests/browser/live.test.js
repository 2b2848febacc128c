import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { launchChromium } from './chromium.js';
import { loadWithPlugin } from './pluginPage.js';
import { watchProblems } from './problems.js';
import { startServer } from './server.js';

// The built page in chromium with a scripted window.__JUCE__ whose
// tessivaLive keeps the bridge's state and answers as the plug-in does.
const dist = process.env.TESSIVA_WEB_DIST_DIR;
const artefacts = process.env.TESSIVA_ARTIFACT_DIR ?? path.join(dist, '..', 'browser-artifacts');
const DEFAULT = '/home/you/Documents/Ableton/User Library/Remote Scripts';
const INSTALLED = { [DEFAULT]: '0.9.0' };
const PORT_TEXT = (port) => `Live is not answering on port ${port}. Is Live open with TessivaLive selected as a Control Surface?`;
const TIME_OUT = 'Live did not answer in time. A dialog open in Live blocks its scripts; close it and try again.';

let server;
let browser;
let page;
let problems;

beforeAll(async () => {
  mkdirSync(artefacts, { recursive: true });
  server = await startServer(dist);
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

beforeEach(async () => {
  page = await browser.context.newPage();
  problems = watchProblems(page);
});

afterEach(async () => {
  await page.close();
  expect(problems).toEqual([]);
});

const load = (options, how) => loadWithPlugin(page, server.url, options, how);

const pill = () => page.locator('.live-pill');
const dialog = () => page.locator('dialog.live');
const stateLine = () => page.locator('.live__state');
const button = (name) => dialog().getByRole('button', { name, exact: true });
const besideOf = (name) => button(name).locator('xpath=..').locator('.live__note');
const installNote = () => dialog().locator('.live__step').first().locator('.live__note');
const fakeLive = (body, arg) => page.evaluate(body, arg);
const liveActions = () => fakeLive(() => window.fakeLive.actions());
const isOpen = () => dialog().evaluate((element) => element.open);

async function openDialog() {
  await pill().click();
  await dialog().waitFor({ state: 'visible' });
}

async function saveDialog(name) {
  await page.screenshot({ path: path.join(artefacts, `live-dialog-${name}.png`) });
}

async function savePill(name) {
  await page.locator('.header__side--right').screenshot({ path: path.join(artefacts, `live-pill-${name}.png`) });
}

async function expectPill(look, text, title) {
  await expect.poll(() => pill().getAttribute('class')).toBe(`pill live-pill${look ? ` pill--${look}` : ''}`);
  expect(await pill().textContent()).toBe(text);
  expect(await pill().getAttribute('title')).toBe(title);
}

describe('the Live pill and the Live link dialog in chromium', () => {
  it('connects, loses the link within one poll and regains it', async () => {
    await load({ installed: INSTALLED }, { clock: true });
    await expectPill('on', 'Live 12.1.5', 'Connected to Ableton Live. Click for details.');
    await savePill('connected');

    await fakeLive(() => window.fakeLive.stopLive());
    await page.clock.runFor(6000);
    await expectPill('waiting', 'Live', 'Script installed; Live is not answering. Click to test.');
    await savePill('waiting');

    await fakeLive(() => window.fakeLive.startLive());
    await page.clock.runFor(6000);
    await expectPill('on', 'Live 12.1.5', 'Connected to Ableton Live. Click for details.');

    // With the dialog open the link is watched every 2 s.
    await openDialog();
    expect(await stateLine().textContent()).toBe('Connected to Live 12.1.5 (script 0.9.0) on port 9879.');
    expect(await stateLine().getAttribute('class')).toBe('live__state live__state--on');
    await saveDialog('connected');
    await fakeLive(() => window.fakeLive.stopLive());
    await page.clock.runFor(2000);
    await expect.poll(() => stateLine().textContent()).toBe('Script installed, Live is not answering on port 9879.');
    await dialog().locator('summary').click();
    // The first request after Live went closed the connection; the polls
    // after it found no Live to connect to.
    expect(await dialog().locator('.live__advanced .live__note--error').textContent()).toBe(`Last error: ${PORT_TEXT(9879)}`);
    await page.clock.runFor(2000);
    await expect.poll(() => dialog().locator('.live__advanced .live__note--error').textContent()).toBe(`Last error: ${PORT_TEXT(9879)}`);
    await saveDialog('waiting');

    await fakeLive(() => window.fakeLive.startLive());
    await page.clock.runFor(2000);
    await expect.poll(() => stateLine().textContent()).toBe('Connected to Live 12.1.5 (script 0.9.0) on port 9879.');
    expect(await dialog().locator('.live__advanced .live__note--error').count()).toBe(0);
  });

  it('installs into a folder the user names, and says why a folder would not do', async () => {
    await load({ running: false, unwritable: ['/opt/Ableton/Remote Scripts'] });
    await expectPill('', 'Live', 'Ableton Live link: set up');
    await savePill('set-up');
    await openDialog();
    expect(await stateLine().textContent()).toBe('Not set up yet. Three steps, about a minute.');
    expect(await installNote().textContent()).toBe('Not installed.');
    await saveDialog('not-set-up');

    const folder = dialog().getByRole('textbox', { name: 'Remote Scripts folder' });
    expect(await folder.inputValue()).toBe(DEFAULT);
    await folder.fill('/opt/Ableton/Remote Scripts');
    expect(await installNote().textContent()).toBe("Not installed. Custom folder; if Live's User Library moved, point this at its Remote Scripts folder.");
    await button('Install').click();
    await expect.poll(() => installNote().textContent()).toBe('Could not create /opt/Ableton/Remote Scripts/TessivaLive: Permission denied');
    expect(await installNote().getAttribute('class')).toBe('live__note live__note--error');
    await saveDialog('install-failed');

    await folder.fill(' /home/you/Music/User Library/Remote Scripts ');
    await button('Install').click();
    await expect.poll(() => installNote().textContent()).toBe('Installed version 0.9.0. Restart Live, then do step 2.');
    expect(await installNote().getAttribute('class')).toBe('live__note live__note--ok');
    expect((await fakeLive(() => window.fakeLive.calls)).filter((o) => o.action === 'install').map((o) => o.dir))
      .toEqual(['/opt/Ableton/Remote Scripts', '/home/you/Music/User Library/Remote Scripts']);
    expect(await button('Install again').isEnabled()).toBe(true);
    expect(await stateLine().textContent()).toBe('Script installed, Live is not answering on port 9879.');
    await saveDialog('installed');
    await page.keyboard.press('Escape');
    await expectPill('waiting', 'Live', 'Script installed; Live is not answering. Click to test.');
  });

  it('changes the port from the keyboard, digits only, and connects where Live listens', async () => {
    await load({ livePort: 9880, installed: INSTALLED });
    await expectPill('waiting', 'Live', 'Script installed; Live is not answering. Click to test.');
    await openDialog();
    await dialog().locator('summary', { hasText: 'Advanced' }).click();
    const port = dialog().getByLabel('Port');
    expect(await port.getAttribute('id')).toBe('live-port');
    expect(await port.inputValue()).toBe('9879');
    expect(await dialog().locator('.live__advanced .live__note--error').textContent()).toBe(`Last error: ${PORT_TEXT(9879)}`);

    await port.fill('');
    await port.pressSequentially('80');
    await button('Apply').click();
    await port.fill('');
    await port.pressSequentially('9x8.8-0 ');
    expect(await port.inputValue()).toBe('9880');
    await saveDialog('port');
    expect(await liveActions()).not.toContain('setPort');

    await button('Apply').click();
    await expect.poll(() => stateLine().textContent()).toBe('Connected to Live 12.1.5 (script 0.9.0) on port 9880.');
    const calls = await fakeLive(() => window.fakeLive.calls);
    expect(calls.filter((o) => o.action === 'setPort')).toEqual([{ action: 'setPort', port: 9880 }]);
    expect(await port.inputValue()).toBe('9880');
    expect(await fakeLive(() => window.fakeLive.bridge.port)).toBe(9880);
    expect(await dialog().locator('.live__advanced .live__note--error').count()).toBe(0);
    await page.keyboard.press('Escape');
    await expectPill('on', 'Live 12.1.5', 'Connected to Ableton Live. Click for details.');
  });

  it('tests the link, lists the set and names this instance after its track', async () => {
    await load({ installed: INSTALLED });
    await openDialog();
    await button('Test the link').click();
    await expect.poll(() => besideOf('Test the link').textContent()).toBe('Live 12.1.5 answered in 3 ms. 124.0 BPM, 4/4, 3 tracks, playing.');
    const rows = dialog().locator('.live__tracks tbody tr');
    expect(await rows.evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)))).toEqual([
      ['DrumsTessiva', 'MIDI', 'Drum Rack, Tessiva', "I'm on this"],
      ['Bassmuted', 'MIDI', 'Operator', "I'm on this"],
      ['Vox', 'Audio', 'none', "I'm on this"],
      ['A Reverb', 'Return', 'Hybrid Reverb', "I'm on this"],
      ['Main', 'Master', 'Limiter', "I'm on this"],
    ]);
    expect(await rows.first().locator('.live__swatch').evaluate((e) => getComputedStyle(e).backgroundColor)).toBe('rgb(255, 107, 87)');
    // The header stays put while the table scrolls inside the dialog.
    expect(await dialog().locator('.live__tracks thead th').first().evaluate((e) => getComputedStyle(e).position)).toBe('sticky');
    await saveDialog('test-result');

    await rows.nth(1).getByRole('button', { name: "I'm on this" }).click();
    await expect.poll(isOpen).toBe(false);
    expect(await page.evaluate(() => window.scripted.callsOf('tessivaSetName').map((call) => call.params[0]))).toEqual([{ name: 'Bass' }]);
    await openDialog();
    await button('Test the link').click();
    const me = rows.nth(1).getByRole('button', { name: 'This is me' });
    expect(await me.isDisabled()).toBe(true);
    expect(await me.getAttribute('aria-pressed')).toBe('true');
    await saveDialog('this-is-me');
  });

  it.each([
    ['closed', () => {
      window.fakeLive.stopLive();
      window.fakeLive.bridge.connection = null;
    }, PORT_TEXT(9879)],
    ['timeout', () => window.fakeLive.failCommand('get_session_info', 'Live did not answer in time. A dialog open in Live blocks its scripts; close it and try again.', true), TIME_OUT],
    ['lost', () => window.fakeLive.failCommand('get_tracks', 'The connection to Live was lost.', true), 'The connection to Live was lost.'],
    ['no-answer', () => {
      const live = window.scripted.handlers.tessivaLive;
      window.scripted.handlers.tessivaLive = (o) => (o.action === 'test' ? undefined : live(o));
    }, 'The plug-in did not answer.'],
  ])('says why a test failed: %s', async (name, breakIt, text) => {
    await load({ installed: INSTALLED });
    await openDialog();
    await fakeLive(breakIt);
    await button('Test the link').click();
    await expect.poll(() => besideOf('Test the link').textContent()).toBe(text);
    expect(await besideOf('Test the link').getAttribute('class')).toBe('live__note live__note--error');
    expect(await dialog().locator('.live__tracks').count()).toBe(0);
    await saveDialog(`test-failed-${name}`);
  });

  it('finds the only track that carries Tessiva and names the instance after it', async () => {
    await load({ installed: INSTALLED });
    await openDialog();
    await button('Find my track').click();
    await expect.poll(() => besideOf('Find my track').textContent()).toBe('This is Drums; named it.');
    expect(await besideOf('Find my track').getAttribute('class')).toBe('live__note live__note--ok');
    expect(await page.evaluate(() => window.scripted.callsOf('tessivaSetName').map((call) => call.params[0].name))).toEqual(['Drums']);
    await saveDialog('find-my-track');
  });

  it('reports the sample link in an ordinary browser', async () => {
    await page.goto(server.url);
    await page.locator('.app').waitFor();
    await expectPill('on', 'Live 12.1', 'Connected to Ableton Live. Click for details.');
    await openDialog();
    expect(await stateLine().textContent()).toBe('Connected to Live 12.1 (script 0.8.0) on port 9879.');
    await button('Test the link').click();
    await expect.poll(() => besideOf('Test the link').textContent()).toBe('Live 12.1.5 answered in 7 ms. 124.0 BPM, 4/4, 4 tracks, playing.');
    expect(await dialog().locator('.live__tracks tbody tr').count()).toBe(6);
    await saveDialog('preview');
  });

  it('closes on Escape, the Close button and the backdrop, not on a click or a drag inside', async () => {
    await load({ installed: INSTALLED });
    await openDialog();
    await page.keyboard.press('Escape');
    await expect.poll(isOpen).toBe(false);

    await openDialog();
    await button('Close').click();
    await expect.poll(isOpen).toBe(false);

    await openDialog();
    await stateLine().click();
    const field = await dialog().getByRole('textbox', { name: 'Remote Scripts folder' }).boundingBox();
    await page.mouse.move(field.x + 20, field.y + field.height / 2);
    await page.mouse.down();
    await page.mouse.move(8, 8, { steps: 4 });
    await page.mouse.up();
    expect(await isOpen()).toBe(true);
    await page.mouse.click(8, 8);
    await expect.poll(isOpen).toBe(false);
    // Once closed, the pill opens it again.
    await openDialog();
    expect(await isOpen()).toBe(true);
  });
});
