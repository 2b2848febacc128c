import { describe, expect, it } from 'vitest';
import { BREAKPOINTS, overlaps } from './layout.js';
import { loadWithPlugin } from './pluginPage.js';
import { artefact, browserSession } from './session.js';

// The header and the Live link dialog at the page's breakpoints: nothing
// overlaps, nothing leaves the window, and nothing scrolls sideways.
const DEFAULT = '/home/you/Documents/Ableton/User Library/Remote Scripts';
const HEADER_PARTS = '.header__logo, .header__brand, .transport, .target, .workkey, .tabbar, .live-pill';
const DIALOG_PARTS = ['.live__title', '.live__intro', '.live__close', '.live__state', '.live__step-title', '.live__text',
  '.live__field', '.live__step .key-button', '.live__note', '.live__tracks', '.live__advanced > summary', '.live__advanced label'].join(', ');

const session = browserSession();
const page = () => session.page;
const dialog = () => page().locator('dialog.live');

const boxes = (selector) => page().locator(selector).evaluateAll((elements) => elements.map((e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height, what: `${e.getAttribute('class')} "${e.textContent.slice(0, 30)}"` };
}));
const box = async (selector) => (await boxes(selector))[0];
const sideways = (selector) => page().locator(selector).evaluateAll((elements) => elements
  .filter((e) => e.scrollWidth > e.clientWidth + 1)
  .map((e) => `${e.getAttribute('class') ?? e.tagName}: ${e.scrollWidth} > ${e.clientWidth}`));
const outside = (list, width) => list.filter((b) => b.width > 0 && (b.x < -0.5 || b.x + b.width > width + 0.5)).map((b) => b.what);

// The narrowest page the style sheet lays out (its one-column rule) and a
// phone-wide window below it, in the browser preview: the header wraps its
// parts instead of laying them over each other.
describe('the header on a narrow page', () => {
  it.each([[760, 800], [560, 800], [420, 800]])('at %i x %i', async (width, height) => {
    await page().setViewportSize({ width, height });
    await page().goto(session.server.url);
    await page().locator('.live-pill').waitFor();
    const header = await boxes(`.header :is(${HEADER_PARTS})`);
    expect(header.filter((b) => b.width > 0).length).toBeGreaterThanOrEqual(6);
    expect(overlaps(header, header)).toEqual([]);
    expect(outside(header, width)).toEqual([]);
    expect(await sideways('html, body, .app, .header')).toEqual([]);
    await page().screenshot({ path: artefact(`layout-${width}x${height}-preview-header.png`) });
  });
});

describe('the page at its breakpoints', () => {
  it.each(BREAKPOINTS)('at %i x %i', async (width, height) => {
    await page().setViewportSize({ width, height });
    await loadWithPlugin(page(), session.server.url, { installed: { [DEFAULT]: '0.9.0' } });
    await expect.poll(() => page().locator('.live-pill').textContent()).toBe('Live 12.1.5');

    // The header: its parts side by side, the product name only where there is room.
    const header = await boxes(HEADER_PARTS);
    expect(overlaps(header, header)).toEqual([]);
    expect(outside(header, width)).toEqual([]);
    const tabs = await boxes('.tabbar__tab');
    expect(overlaps(tabs, tabs)).toEqual([]);
    expect(await page().locator('.header__brand').isVisible()).toBe(width >= 1350 || width <= 860);
    if (width <= 860) expect((await box('.tabbar')).y).toBeGreaterThanOrEqual((await box('.live-pill')).y + (await box('.live-pill')).height);
    expect(await sideways('html, body, .app, .header')).toEqual([]);
    await page().screenshot({ path: artefact(`layout-${width}x${height}-page.png`) });

    // The dialog with everything it can show: a test with its tracks, a
    // failed find, and the Advanced part open.
    await page().locator('.live-pill').click();
    await dialog().waitFor({ state: 'visible' });
    await dialog().getByRole('button', { name: 'Test the link', exact: true }).click();
    await dialog().locator('.live__tracks').waitFor();
    await dialog().getByRole('button', { name: 'Find my track', exact: true }).click();
    await dialog().locator('.live__step').nth(2).locator('.live__note').nth(1).waitFor();
    await dialog().locator('summary', { hasText: 'Advanced' }).click();
    const parts = await boxes(`dialog.live :is(${DIALOG_PARTS})`);
    expect(overlaps(parts, parts)).toEqual([]);
    const frame = await box('dialog.live');
    expect(frame.x).toBeGreaterThanOrEqual(0);
    expect(frame.x + frame.width).toBeLessThanOrEqual(width);
    expect(frame.y + frame.height).toBeLessThanOrEqual(height);
    expect(outside(parts, frame.x + frame.width).filter(Boolean)).toEqual([]);
    expect(await sideways('html, body, dialog.live, .live__body, .live__tracks, .live__row')).toEqual([]);
    const rows = await boxes('dialog.live .live__tracks tbody tr');
    expect(overlaps(rows, rows)).toEqual([]);
    await page().screenshot({ path: artefact(`layout-${width}x${height}-dialog.png`) });
    await dialog().evaluate((d) => { d.scrollTop = d.scrollHeight; });
    await page().screenshot({ path: artefact(`layout-${width}x${height}-dialog-end.png`) });
  });
});
