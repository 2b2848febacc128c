import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { launchChromium } from './chromium.js';
import { decodePng } from './png.js';
import { watchProblems } from './problems.js';
import { startServer } from './server.js';

const dist = process.env.TESSIVA_WEB_DIST_DIR;
const artefacts = process.env.TESSIVA_ARTIFACT_DIR ?? path.join(dist, '..', 'browser-artifacts');
const NAVY = [0x0b, 0x10, 0x33];
const TABS = ['Key', 'Harmony', 'Generate', 'Assistant'];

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
  // Each test starts from empty storage.
  await page.goto(server.url);
  await page.evaluate(() => window.localStorage.clear());
});

afterEach(async () => {
  await page.close();
  expect(problems).toEqual([]);
});

async function open(query = '') {
  await page.goto(`${server.url}${query}`);
  await page.locator('.app').waitFor();
}

const panel = (id) => page.locator(`#wks-panel-${id}`);
const selectedTab = () => page.locator('[role="tab"][aria-selected="true"]').textContent();

// Holds back the page's requests for one file until the answer is called;
// the route goes with the page.
async function holdRequests(pattern) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route(pattern, async (route) => {
    await held;
    await route.continue();
  });
  return release;
}

function isNavy([r, g, b], tolerance = 6) {
  return Math.abs(r - NAVY[0]) <= tolerance && Math.abs(g - NAVY[1]) <= tolerance && Math.abs(b - NAVY[2]) <= tolerance;
}

describe('the page shell in chromium', () => {
  it('renders the header, the tab bar and the Harmony panel', async () => {
    await open();
    expect(await page.title()).toBe('Tessiva');
    expect(await page.locator('.header__name').textContent()).toBe('Tessiva');
    expect(await page.locator('.header__maker').textContent()).toBe('Morvenix');
    expect(await page.locator('img[alt="Morvenix"]').evaluate((img) => img.complete && img.naturalWidth)).toBeGreaterThan(0);
    expect(await page.getByRole('tab').allTextContents()).toEqual(TABS);
    expect(await selectedTab()).toBe('Harmony');
    expect(await panel('harmony').isVisible()).toBe(true);
    expect(await page.locator('.tessiva__panel:visible').count()).toBe(1);
    await expect.poll(() => page.locator('.transport').textContent()).toMatch(/^124 BPM · bar \d+\.[1-4]$/);
    await expect.poll(() => page.locator('.live-pill').textContent()).toBe('Live 12.1');
    // The preview's sample selection is the target from the first poll on.
    await expect.poll(() => page.locator('.target').getAttribute('title')).toBe('Clips are written to Pads · slot 2 · empty. Select a slot in Live to change it.');
    // One panel: the page is exactly the window's height and never scrolls.
    const box = await page.locator('.app').boundingBox();
    expect(box.height).toBe(900);
    const thumb = await page.locator('.tabbar__thumb').boundingBox();
    const harmony = await page.getByRole('tab', { name: 'Harmony' }).boundingBox();
    expect(Math.abs(thumb.x - harmony.x)).toBeLessThan(1);
    expect(Math.abs(thumb.width - harmony.width)).toBeLessThan(1);
  });

  it('switches tabs and keeps the choice over a reload', async () => {
    await open();
    await page.getByRole('tab', { name: 'Generate' }).click();
    expect(await panel('generate').isVisible()).toBe(true);
    expect(await panel('harmony').isHidden()).toBe(true);
    await page.keyboard.press('ArrowRight');
    expect(await selectedTab()).toBe('Assistant');
    expect(await page.evaluate(() => document.activeElement.id)).toBe('wks-tab-assistant');

    await page.reload();
    await page.locator('.app').waitFor();
    expect(await selectedTab()).toBe('Assistant');
    expect(await panel('assistant').isVisible()).toBe(true);

    await open('?tab=key');
    expect(await selectedTab()).toBe('Key');
    await open('?tab=mixer');
    expect(await selectedTab()).toBe('Harmony');
  });

  it('starts, and shows every tab, without loading the Assistant\'s engines', async () => {
    const asked = [];
    page.on('request', (request) => asked.push(path.basename(new URL(request.url()).pathname)));
    await open();
    for (const tab of TABS) await page.getByRole('tab', { name: tab }).click();
    await page.locator('#wks-panel-assistant').waitFor();
    const scripts = asked.filter((name) => name.endsWith('.js'));
    expect(scripts).toContain('index.js');
    // The provider SDK's requests carry this header: only its chunk names it.
    const sdk = readdirSync(dist).filter((name) => readFileSync(path.join(dist, name), 'latin1').includes('anthropic-version'));
    expect(sdk).toHaveLength(1);
    expect(sdk[0]).toMatch(/^chunk-/);
    expect(scripts).not.toContain(sdk[0]);
  });

  it('shows the debug note for twelve seconds', async () => {
    await page.clock.install();
    await open();
    await page.keyboard.press('Control+Shift+D');
    const note = page.locator('.debug-note');
    await note.waitFor();
    expect(await page.locator('.debug-note__text').textContent()).toBe('Saved state.json, trace.txt (no screenshot on this platform)');
    expect(await page.getByRole('button', { name: 'Open folder' }).isVisible()).toBe(true);
    await page.screenshot({ path: path.join(artefacts, 'debug-note.png') });
    await page.clock.runFor(11000);
    expect(await note.isVisible()).toBe(true);
    await page.clock.runFor(1500);
    await note.waitFor({ state: 'detached' });
  });

  it('is navy from its first frame, before the script has run', async () => {
    const release = await holdRequests('**/index.js');
    await page.goto(server.url, { waitUntil: 'commit' });
    await page.waitForFunction(() => [...document.styleSheets].some((sheet) => sheet.href?.endsWith('index.css')));
    expect(await page.evaluate(() => document.getElementById('root').childElementCount)).toBe(0);
    // Straight from the compositor: the page's own screenshot waits for the
    // load, which the held script keeps from ending.
    const cdp = await browser.context.newCDPSession(page);
    const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
    await cdp.detach();
    const frame = decodePng(Buffer.from(data, 'base64'));
    const samples = [[0, 0], [frame.width - 1, frame.height - 1], [frame.width >> 1, frame.height >> 1], [40, frame.height - 40]];
    for (const [x, y] of samples) expect(isNavy(frame.pixel(x, y)), `pixel ${x},${y} is ${frame.pixel(x, y)}`).toBe(true);
    release();
    await page.locator('.app').waitFor();
  });

  it('paints navy from the page itself while the style sheet is still on its way', async () => {
    const release = await holdRequests('**/index.css');
    await page.goto(server.url, { waitUntil: 'commit' });
    await page.waitForFunction(() => document.body !== null);
    const colours = await page.evaluate(() => [document.documentElement, document.body].map((e) => getComputedStyle(e).backgroundColor));
    expect(colours).toEqual(['rgb(11, 16, 51)', 'rgb(11, 16, 51)']);
    release();
    await page.locator('.app').waitFor();
  });

  it('applies a theme from the address and keeps it', async () => {
    await open('?theme=daylight');
    expect(await page.evaluate(() => document.documentElement.className)).toBe('theme-daylight');
    await open();
    expect(await page.evaluate(() => document.documentElement.className)).toBe('theme-daylight');
    await open('?theme=navy');
    expect(await page.evaluate(() => document.documentElement.className)).toBe('');
  });

  it('saves a picture of every tab', async () => {
    await open();
    for (const label of TABS) {
      await page.getByRole('tab', { name: label }).click();
      const id = label.toLowerCase();
      expect(await panel(id).isVisible()).toBe(true);
      await page.screenshot({ path: path.join(artefacts, `tab-${id}.png`) });
    }
  });
});
