import { describe, expect, it } from 'vitest';
import { customProgression, filterProgressions, renderCurrent } from '../../src/harmony/progressionView.js';
import { progressions } from '../../src/music/progressions.js';
import { scaleById } from '../../src/music/scales.js';
import { overlaps } from './layout.js';
import { spectrumEvent } from './keyTab/spectrum.js';
import { loadWithPlugin } from './pluginPage.js';
import { artefact, browserSession } from './session.js';

// The built page's Harmony tab in chromium against the recording fake Live
// set (Drums, Bass with "Bass idea" in slot 1, Vox; Live's selection on the
// Bass track's empty slot 3): the key and scale, the flat spelling, the "In
// key" filter, a progression built from the grid and varied, heard through
// the target track and written into its slot.
const session = browserSession();
const page = () => session.page;
const panel = () => page().locator('#wks-panel-harmony');
const toolbar = () => panel().getByRole('toolbar', { name: 'Progression settings' });
const side = () => panel().getByRole('complementary', { name: 'Progressions' });
const commands = () => page().evaluate(() => window.fakeLive.calls
  .filter((c) => c.action === 'command' && !c.type.startsWith('get_')).map(({ type, params }) => ({ type, params })));
const plain = (notes) => notes.map(({ pitch, start, duration, velocity, mute }) => ({ pitch, start, duration, velocity, mute }));

async function open(size = { width: 1180, height: 980 }) {
  await page().setViewportSize(size);
  await loadWithPlugin(page(), `${session.server.url}?tab=harmony`, {});
  await expect.poll(() => page().locator('.target__label').textContent()).toBe('Bass · slot 3');
}

async function choose(name, option) {
  await toolbar().getByRole('button', { name }).click();
  await toolbar().getByRole('option', { name: option, exact: true }).click();
}

async function pickEbMajor() {
  await choose(/^Key/, 'Eb');
  await choose('Scale', 'Major');
  await expect.poll(() => panel().locator('.harmony__disclosure').textContent()).toBe('▾Chords in Eb major');
}

describe('the Harmony tab in chromium', () => {
  it('starts in A minor, and spells the grid of E flat major with flats while the tooltips keep the sharps', async () => {
    await open();
    expect(await panel().locator('.harmony__disclosure').textContent()).toBe('▾Chords in A natural minor');
    expect(await page().locator('.header .workkey').textContent()).toBe('KeyA minor8A');
    await pickEbMajor();
    expect(await page().locator('.header .workkey').textContent()).toBe('KeyEb major5B');
    const grid = panel().locator('.chord-cell__chord');
    expect(await grid.locator('.chord-cell__name').allTextContents()).toEqual(['Eb', 'Fm', 'Gm', 'Ab', 'Bb', 'Cm', 'Ddim']);
    expect(await grid.locator('.chord-cell__roman').allTextContents()).toEqual(['I', 'ii', 'iii', 'IV', 'V', 'vi', 'vii°']);
    expect(await grid.nth(3).getAttribute('title')).toBe('Hear G# on the target track');
    expect(await panel().locator('.chord-cell__add').nth(3).getAttribute('title')).toBe('Add G# (IV) to your progression');
    expect(await page().evaluate(() => window.localStorage.getItem('tessiva.harmony'))).toBe('{"key":3,"scaleId":"major"}');
    // The first suggestion's chords, in the roll's chord lane and the list.
    expect(await panel().locator('.clip__chord').allTextContents()).toEqual(['Eb', 'Bb', 'Cm', 'Ab']);
    expect(await side().getByRole('option', { selected: true }).locator('.chip').allTextContents()).toEqual(['Eb', 'Bb', 'Cm', 'Ab']);

    // Folded, the roll takes the width, and the fold stays over a reload.
    await side().getByRole('button', { name: 'Fold the progressions away' }).click();
    const unfold = panel().getByTitle('Show the progressions');
    expect(await unfold.textContent()).toBe('›Progressions · Four chords');
    await page().screenshot({ path: artefact('harmony-tab-folded.png') });
    await page().reload();
    await expect.poll(() => unfold.count()).toBe(1);
    expect(await panel().locator('.harmony__disclosure').textContent()).toBe('▾Chords in Eb major');
  });

  it('keeps only the progressions in the key while "In key" is on, and clears the filters', async () => {
    await open();
    await choose(/^Key/, 'C');
    await choose('Scale', 'Harmonic minor');
    const scale = scaleById('harmonicMinor');
    const all = filterProgressions({ scale, key: 0, style: 'all', onlyInKey: false, search: '', flats: true });
    const inKey = filterProgressions({ scale, key: 0, style: 'all', onlyInKey: true, search: '', flats: true });
    expect(inKey.shown.length).toBeLessThan(all.shown.length);
    const names = () => side().locator('.prog-card__name').allTextContents();
    expect(await side().locator('.harmony__count').textContent()).toBe(all.count);

    await toolbar().getByRole('button', { name: 'In key' }).click();
    await expect.poll(() => side().locator('.harmony__count').textContent()).toBe(inKey.count);
    expect(await names()).toEqual(inKey.shown.map((p) => p.name));
    expect(await names()).not.toContain('One chord, two colours'); // i bVII: the bVII is outside it

    await side().getByRole('searchbox').fill('zzz');
    expect(await side().locator('.harmony__empty').textContent()).toBe('No progression matches “zzz”. Clear the filters');
    await side().getByRole('button', { name: 'Clear the filters' }).click();
    expect(await side().locator('.harmony__count').textContent()).toBe(all.count);
    expect(await toolbar().getByRole('button', { name: 'In key' }).getAttribute('aria-pressed')).toBe('false');
  });

  it('builds a progression from the grid, varies it, hears it through the target track and writes it into the slot', async () => {
    await open();
    await pickEbMajor();
    for (const roman of ['I', 'V', 'vi', 'IV']) {
      await panel().locator('.chord-cell').filter({ has: page().locator('.chord-cell__roman', { hasText: new RegExp(`^${roman}$`) }) })
        .locator('.chord-cell__add').click();
    }
    expect(await side().locator('.harmony__side-label').textContent()).toBe('Your progression');
    expect(await side().locator('button[title="Remove this chord"]').allTextContents()).toEqual(['Eb', 'Bb', 'Cm', 'Ab']);

    await panel().getByRole('group', { name: 'Variations' }).getByRole('button', { name: '7ths' }).click();
    const expected = renderCurrent(customProgression(['I', 'V', 'vi', 'IV']), {
      key: 3, scale: scaleById('major'), variation: 'sevenths', beats: 4, bass: true, feel: 0.35, octave: 0,
    });
    expect(expected.name).toBe('Your progression (7ths)');
    await expect.poll(() => panel().locator('figure.clip').getAttribute('aria-label'))
      .toBe('Your progression (7ths): Ebmaj7, Bb7, Cm7, Abmaj7');
    expect(await toolbar().locator('..').getByRole('button', { name: 'Write', exact: true }).getAttribute('title'))
      .toBe('Write it without playing: Your progression (7ths) · 4 bars, to Bass · slot 3 · empty');

    // Hear: an audition clip in the track's highest free slot, played once.
    const end = panel().locator('.panelbar__end');
    await end.getByRole('button', { name: 'Hear' }).click();
    await expect.poll(() => end.locator('.key-button').first().textContent()).toBe('Stop');
    const heard = await commands();
    expect(heard.map((c) => c.type)).toEqual(['create_midi_clip', 'set_clip_loop', 'fire_clip']);
    expect(heard[0].params).toMatchObject({ track_index: 1, clip_index: 7, name: 'Tessiva audition', length: 16, replace: false });
    expect(heard[0].params.notes).toEqual(plain(expected.notes));
    expect(heard.slice(1).map((c) => c.params)).toEqual([{ track_index: 1, clip_index: 7, looping: false }, { track_index: 1, clip_index: 7 }]);
    await page().screenshot({ path: artefact('harmony-tab-hearing.png') });
    await end.getByRole('button', { name: 'Stop' }).click();
    await expect.poll(async () => (await commands()).slice(3).map((c) => c.type)).toEqual(['fire_clip', 'delete_clip']);

    // Write: the slot's clip holds the rendered notes.
    await end.getByRole('button', { name: 'Write', exact: true }).click();
    await expect.poll(() => page().getByRole('status').locator('.toast__text').textContent())
      .toBe(`Wrote "Your progression (7ths)" to Bass, slot 3 (${expected.notes.length} notes, 16 beats).`);
    const clip = await page().evaluate(() => window.fakeLive.live.slots[1][2]);
    expect(clip).toMatchObject({ name: 'Your progression (7ths)', length: 16 });
    expect(plain(clip.notes)).toEqual(plain(expected.notes));
  });

  it('opens Generate from Next, and moves the written notes an octave up and keeps the chord names', async () => {
    await open();
    await pickEbMajor();
    const expected = renderCurrent(progressions.find((p) => p.id === 'pop1'), {
      key: 3, scale: scaleById('major'), variation: 'original', beats: 4, bass: true, feel: 0.35, octave: 1,
    });
    // Next opens Generate on what the tab renders; back to write it.
    await panel().getByRole('group', { name: 'Next' }).getByRole('button', { name: 'Arp it' }).click();
    await expect.poll(() => page().locator('#wks-tab-generate').getAttribute('aria-selected')).toBe('true');
    // ...on the asked tool, playing what Harmony rendered.
    await expect.poll(() => page().locator('#wks-panel-generate').textContent()).toContain("Arpeggiating Harmony's Four chords");
    await page().locator('#wks-tab-harmony').click();
    await toolbar().getByRole('radio', { name: '+1' }).click();
    expect(await panel().locator('.clip__chord').allTextContents()).toEqual(['Eb', 'Bb', 'Cm', 'Ab']);
    await panel().locator('.panelbar__end').getByRole('button', { name: 'Write & play' }).click();
    await expect.poll(() => page().evaluate(() => window.fakeLive.live.slots[1][2]?.notes.length)).toBe(expected.notes.length);
    const clip = await page().evaluate(() => window.fakeLive.live.slots[1][2]);
    expect(plain(clip.notes)).toEqual(plain(expected.notes));
    expect((await commands()).map((c) => c.type)).toEqual(['create_midi_clip', 'fire_clip']);

  });

  it('scrolls only the list of progressions: the search, the style filter and the fold button stay put', async () => {
    await open({ width: 1100, height: 700 });
    const fixed = ['.harmony__search-input', '.harmony__filter-end', '.harmony__fold'];
    const tops = () => Promise.all(fixed.map((sel) => panel().locator(sel).evaluate((e) => e.getBoundingClientRect().top)));
    const before = await tops();
    const list = panel().locator('.harmony__list');
    await list.hover();
    await page().mouse.wheel(0, 4000);
    await expect.poll(() => list.evaluate((e) => e.scrollTop)).toBeGreaterThan(200);
    expect(await list.evaluate((e) => e.scrollTop + e.clientHeight >= e.scrollHeight - 1)).toBe(true);
    expect(await tops()).toEqual(before);
    expect(await panel().locator('.harmony__side').evaluate((e) => e.scrollTop)).toBe(0);
    // The list begins under the filters, so its scrollbar never reaches the fold button.
    const foldBottom = await panel().locator('.harmony__fold').evaluate((e) => e.getBoundingClientRect().bottom);
    expect(await list.evaluate((e) => e.getBoundingClientRect().top)).toBeGreaterThanOrEqual(foldBottom);
    await page().screenshot({ path: artefact('harmony-side-scrolled.png') });
  });

  it('leaves the success message the foot of a laptop screen, clear of the Next row', async () => {
    await open({ width: 1366, height: 768 });
    await panel().locator('.panelbar__end').getByRole('button', { name: 'Write', exact: true }).click();
    const message = page().getByRole('status').filter({ has: page().locator('.toast__text') });
    await expect.poll(() => message.locator('.toast__text').textContent()).toMatch(/^Wrote "Deep loop" to Bass, slot 3/);
    const [toast] = await message.evaluateAll((all) => all.map((e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, what: 'toast' };
    }));
    const rows = await panel().locator('.harmony__main > *, .harmony__main .chip').evaluateAll((all) => all.map((e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, what: `${e.className} "${e.textContent.slice(0, 20)}"` };
    }));
    expect(rows.some((r) => r.what.includes('Bass under it'))).toBe(true);
    expect(overlaps([toast], rows)).toEqual([]);
    expect(await page().evaluate(() => document.documentElement.scrollHeight - document.documentElement.clientHeight)).toBe(0);
    await page().screenshot({ path: artefact('harmony-toast-1366x768.png') });
  });

  // With the "Use <detected key>" chip showing: a key heard by the last capture.
  async function showChip() {
    await page().evaluate((source) => {
      const event = new Function(`return (${source})`)();
      window.scripted.backend.emitByBackend('tessivaSpectrum', event({ valid: true, index: 16, runnerUp: 7, correlation: 0.8, margin: 0.1 }));
    }, spectrumEvent.toString());
    await toolbar().getByRole('button', { name: 'Use E natural minor' }).waitFor();
  }

  it.each([
    ['smallest', { width: 900, height: 700 }], ['narrow', { width: 1100, height: 800 }], ['default', { width: 1180, height: 980 }],
    ['laptop', { width: 1280, height: 800 }], ['wide', { width: 1600, height: 900 }],
  ])('lays the tab out without overlaps at the window\'s %s size, the detected key offered', async (name, size) => {
    await open(size);
    await pickEbMajor();
    await showChip();
    await page().screenshot({ path: artefact(`harmony-tab-${name}.png`) });
    const overflow = await page().evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    expect(overflow).toBe(0);
    const boxes = (selector) => panel().locator(selector).evaluateAll((elements) => elements.map((e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, what: e.className };
    }));
    const groups = await boxes('.hbar__group');
    const keys = await boxes('.panelbar__end .key-button');
    const chip = await boxes('.harmony__suggest');
    const bar = [...groups, ...keys];
    expect(overlaps(bar, bar)).toEqual([]);
    // The chip sits in the key's group, clear of every other part.
    expect(overlaps(chip, [...groups.slice(1), ...keys])).toEqual([]);
    // Every part of the toolbar row inside the card.
    const [card] = await boxes('.harmony');
    const out = [...bar, ...chip].filter((b) => b.x < card.x - 0.5 || b.x + b.width > card.x + card.width + 0.5).map((b) => b.what);
    expect(out).toEqual([]);
    const columns = await boxes('.harmony__side, .harmony__main');
    expect(overlaps(columns, columns)).toEqual([]);
    const cells = await boxes('.chord-cell > button');
    expect(overlaps(cells, cells)).toEqual([]);
    const side = await boxes('.harmony__filters > *, .harmony__fold');
    expect(overlaps(side, side)).toEqual([]);
  });
});
