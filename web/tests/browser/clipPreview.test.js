import { rmSync } from 'node:fs';
import { afterAll, describe, expect, it } from 'vitest';
import { buildClipHarness } from './clip/build.js';
import { BREAKPOINTS, overlaps } from './layout.js';
import { artefact, browserSession } from './session.js';

// The clip preview in chromium: at every breakpoint no label covers a note,
// a bar number or another label, and the chord lane leaves the top rows and
// the top note name in view.
let folder;
const session = browserSession({ folder: async () => (folder = await buildClipHarness()) });
afterAll(() => folder && rmSync(folder, { recursive: true, force: true }));
const page = () => session.page;

// Boxes of the figure's texts and notes, in page pixels.
const boxesOf = (id) => page().locator(`#${id}`).evaluate((box) => {
  const rect = (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, what: `${e.getAttribute('class')} "${e.textContent}"` };
  };
  const all = (selector) => [...box.querySelectorAll(selector)].map(rect);
  return {
    labels: all('.clip__tick, .clip__lane, .clip__name, .clip__chord, .clip__key-name, .clip__pad-name'),
    notes: all('.clip__note'),
    roll: rect(box.querySelector('.clip__roll')),
  };
});

describe('the clip preview lays its parts out apart', () => {
  it.each(BREAKPOINTS)('at %i x %i', async (width, height) => {
    await page().setViewportSize({ width, height });
    await page().goto(session.server.url);
    await page().locator('#pads .clip__note').first().waitFor();
    for (const id of ['chords', 'segments', 'drums', 'pads']) {
      const { labels, notes, roll } = await boxesOf(id);
      expect(notes.length, id).toBeGreaterThan(0);
      expect(overlaps(labels, notes), `${id}: labels over notes`).toEqual([]);
      expect(overlaps(labels, labels), `${id}: labels over labels`).toEqual([]);
      // Every note lies inside the roll, none cut off at its top.
      for (const n of notes) expect(n.y >= roll.y && n.y + n.height <= roll.y + roll.height, `${id}: ${n.what}`).toBe(true);
    }
    const segments = await page().locator('#segments .clip__tick--segment').allTextContents();
    expect(segments).toEqual(['Cmaj7', 'Am7', 'Fmaj7', 'G7sus4', 'Em7', 'Dm9', 'G13', 'Csus2']);
    expect(await page().locator('#drums .clip__lane').count()).toBeGreaterThan(3);
    expect(await page().evaluate(() => document.scrollingElement.scrollWidth <= window.innerWidth)).toBe(true);
    await page().screenshot({ path: artefact(`clip-${width}x${height}.png`), fullPage: true });
  });
});
