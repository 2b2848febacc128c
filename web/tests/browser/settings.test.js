import { describe, expect, it } from 'vitest';
import { loadWithPlugin } from './pluginPage.js';
import { artefact, browserSession } from './session.js';

// The settings dialog on the built page in chromium: themes, opening and
// navigation, the sections' texts, the layout reset and the Project page,
// inside a scripted plug-in and in the browser preview.
const session = browserSession();
const page = () => session.page;
const dialog = () => page().locator('dialog.settings');
const cog = () => page().locator('button.settings__cog');
const nav = (id) => page().locator(`#settings-nav-${id}`);
const pageTitle = () => dialog().locator('.settings__page-title');
const isOpen = () => dialog().evaluate((d) => d.open);
const focusedId = () => page().evaluate(() => document.activeElement?.id ?? '');
const themeClasses = () => page().evaluate(() => [...document.documentElement.classList].filter((c) => c.startsWith('theme-')));

async function preview(query = '') {
  await page().goto(`${session.server.url}${query}`);
  await page().locator('.app').waitFor();
}

async function openSettings() {
  await cog().click();
  await dialog().waitFor({ state: 'visible' });
}

async function show(id) {
  await nav(id).click();
  await expect.poll(() => nav(id).getAttribute('aria-selected')).toBe('true');
}

describe('the colour theme', () => {
  it.each([
    ['a theme the address names', '?theme=plum', null, 'plum'],
    ['the stored theme when the address names none', '?theme=nope', 'forest', 'forest'],
    ['the first theme when neither names one', '?theme=nope', 'nope-either', 'navy'],
  ])('starts with %s', async (_, query, stored, expected) => {
    await preview();
    if (stored) await page().evaluate((id) => window.localStorage.setItem('tessiva.theme', id), stored);
    await preview(query);
    expect(await page().evaluate(() => window.localStorage.getItem('tessiva.theme'))).toBe(expected);
    expect(await themeClasses()).toEqual(expected === 'navy' ? [] : [`theme-${expected}`]);
  });

  it('changes as it is picked: the house theme leaves no class, another adds exactly one', async () => {
    await preview('?theme=plum');
    await openSettings();
    const group = dialog().getByRole('radiogroup', { name: 'Theme' });
    await group.getByRole('radio', { name: 'Morvenix navy' }).click();
    await expect.poll(themeClasses).toEqual([]);
    expect(await group.getByRole('radio', { name: 'Morvenix navy' }).getAttribute('aria-checked')).toBe('true');
    await group.getByRole('radio', { name: 'Ember' }).click();
    await expect.poll(themeClasses).toEqual(['theme-ember']);
    expect(await group.locator('[aria-checked="true"]').count()).toBe(1);
    expect(await page().evaluate(() => window.localStorage.getItem('tessiva.theme'))).toBe('ember');
  });
});

describe('opening and moving around', () => {
  it('opens at the first section, then at the one last shown, with its button focused', async () => {
    await preview();
    expect(await cog().getAttribute('aria-expanded')).toBe('false');
    await openSettings();
    expect(await cog().getAttribute('aria-expanded')).toBe('true');
    expect(await pageTitle().textContent()).toBe('Appearance');
    await expect.poll(focusedId).toBe('settings-nav-appearance');
    await show('about');
    await page().keyboard.press('Escape');
    await expect.poll(isOpen).toBe(false);
    expect(await cog().getAttribute('aria-expanded')).toBe('false');

    await openSettings();
    expect(await pageTitle().textContent()).toBe('About');
    await expect.poll(focusedId).toBe('settings-nav-about');
  });

  it('moves with Up and Down (wrapping), Home and End, one button in the tab order', async () => {
    await preview();
    await openSettings();
    const ids = await dialog().getByRole('tab').evaluateAll((tabs) => tabs.map((t) => t.id.replace('settings-nav-', '')));
    expect(ids).toEqual(['appearance', 'live', 'assistant', 'project', 'layout', 'diagnostics', 'about', 'history']);
    await expect.poll(focusedId).toBe('settings-nav-appearance');
    const steps = [
      ['ArrowUp', 'history'], ['ArrowDown', 'appearance'], ['ArrowDown', 'live'], ['End', 'history'],
      ['Home', 'appearance'], ['ArrowDown', 'live'], ['ArrowUp', 'appearance'],
    ];
    for (const [key, id] of steps) {
      await page().keyboard.press(key);
      expect(await focusedId()).toBe(`settings-nav-${id}`);
      expect(await dialog().locator('[role="tabpanel"]').getAttribute('aria-labelledby')).toBe(`settings-nav-${id}`);
      expect(await dialog().getByRole('tab').evaluateAll((tabs) => tabs.filter((t) => t.tabIndex === 0).map((t) => t.id)))
        .toEqual([`settings-nav-${id}`]);
    }
  });

  it('closes on Escape, the Close button and a click on the backdrop, not on a click inside', async () => {
    await preview();
    await openSettings();
    await pageTitle().click();
    expect(await isOpen()).toBe(true);
    await page().mouse.click(5, 5);
    await expect.poll(isOpen).toBe(false);
    await openSettings();
    await dialog().getByRole('button', { name: 'Close', exact: true }).click();
    await expect.poll(isOpen).toBe(false);
    await openSettings();
    await page().keyboard.press('Escape');
    await expect.poll(isOpen).toBe(false);
  });
});

describe('the sections', () => {
  it('in the browser preview: no debug report, sample data, no installed release for "dev"', async () => {
    await preview();
    await openSettings();
    await show('diagnostics');
    expect(await dialog().getByRole('button', { name: 'Save a debug report' }).isDisabled()).toBe(true);
    await dialog().getByText('Needs the plug-in: this is the browser preview.').waitFor();
    await show('about');
    const facts = await dialog().locator('.settings__fact').evaluateAll((rows) => rows.map((r) => r.textContent));
    expect(facts).toEqual(['Versiondev', 'Format—', 'Host—', 'RunningBrowser preview (sample data)', 'WebsiteMorvenix']);
    expect(await dialog().locator('a').count()).toBe(0);
    await show('history');
    expect(await dialog().locator('.releases__item').count()).toBe(16);
    expect(await dialog().getByText('Installed', { exact: true }).count()).toBe(0);
    expect(await dialog().locator('[aria-current]').count()).toBe(0);
    await show('live');
    await dialog().getByText('Connected to Live 12.1 on port 9879', { exact: true }).waitFor();
  });

  it('in the plug-in: the running version installed, the report saved after settings close', async () => {
    await loadWithPlugin(page(), session.server.url, {});
    await page().evaluate(() => {
      window.scripted.handlers.tessivaDebug = (o) => (o.action === 'dump'
        ? { ok: true, dir: '/home/you/.config/Morvenix/Tessiva/debug/20270103-120000-Tessiva', files: ['screenshot.png', 'state.json', 'trace.txt'], screenshot: true }
        : true);
    });
    await openSettings();
    await show('history');
    const installed = dialog().locator('.releases__item[aria-current="true"]');
    expect(await installed.count()).toBe(1);
    expect(await installed.locator('.releases__version').textContent()).toBe('0.12.0');
    expect(await installed.getByText('Installed', { exact: true }).count()).toBe(1);
    expect(await dialog().locator('.releases__item').first().getAttribute('aria-current')).toBe('true');
    await show('about');
    expect(await dialog().getByText('As a plug-in').count()).toBe(1);
    expect(await dialog().locator('.settings__fact').nth(1).textContent()).toBe('FormatStandalone');

    await show('diagnostics');
    await dialog().getByText('Shortcut: Ctrl+Shift+D (⌘⇧D on a Mac), anywhere in Tessiva.').waitFor();
    await dialog().getByRole('button', { name: 'Save a debug report' }).click();
    await expect.poll(isOpen).toBe(false);
    await page().locator('.debug-note').getByText('Saved screenshot.png, state.json, trace.txt').waitFor();
  });

  it('opens the Live link dialog from the Live section', async () => {
    await preview();
    await openSettings();
    await show('live');
    await dialog().getByRole('button', { name: 'Open the Live link…' }).click();
    await expect.poll(isOpen).toBe(false);
    await page().locator('dialog.live').waitFor({ state: 'visible' });
  });

  it('resets the layout: folded panels open again, the theme and keys stay', async () => {
    await preview('?tab=harmony&theme=ember');
    const chords = page().locator('.harmony__disclosure');
    await chords.first().click();
    await expect.poll(() => chords.first().getAttribute('aria-expanded')).toBe('false');
    await page().evaluate(() => window.localStorage.setItem('tessiva.settings', '{"provider":"anthropic","apiKey":"sk-ant-kept"}'));
    const before = await page().evaluate(() => window.localStorage.getItem('tessiva.harmony.chords'));
    expect(before).toBe('0');

    await openSettings();
    await show('layout');
    await dialog().getByText('Opens every folded panel again. The theme and your keys are kept.').waitFor();
    await dialog().getByRole('button', { name: 'Reset the layout' }).click();
    await dialog().getByText('Done: every panel is open again.').waitFor();
    const stored = await page().evaluate(() => ({
      side: window.localStorage.getItem('tessiva.harmony.side'),
      chords: window.localStorage.getItem('tessiva.harmony.chords'),
      theme: window.localStorage.getItem('tessiva.theme'),
      settings: window.localStorage.getItem('tessiva.settings'),
    }));
    expect(stored).toEqual({ side: null, chords: null, theme: 'ember', settings: '{"provider":"anthropic","apiKey":"sk-ant-kept"}' });
    await page().keyboard.press('Escape');
    await expect.poll(() => chords.first().getAttribute('aria-expanded')).toBe('true');
    expect(await themeClasses()).toEqual(['theme-ember']);

    // Opened again, the section no longer says done.
    await openSettings();
    await dialog().getByText('Opens every folded panel again. The theme and your keys are kept.').waitFor();
  });

  it('pictures every section at the smallest window', async () => {
    await page().setViewportSize({ width: 900, height: 700 });
    await preview();
    await openSettings();
    for (const id of ['appearance', 'live', 'assistant', 'project', 'layout', 'diagnostics', 'about', 'history']) {
      await show(id);
      const box = await dialog().boundingBox();
      expect(box.width).toBeLessThanOrEqual(900);
      expect(box.height).toBeLessThanOrEqual(700);
      // Nothing of the page reaches past the dialog's right edge.
      const overflow = await dialog().locator('.settings__page').evaluate((p) => p.scrollWidth - p.clientWidth);
      expect(overflow).toBeLessThanOrEqual(0);
      await page().screenshot({ path: artefact(`settings-${id}-900x700.png`) });
    }
  });
});

// The Project page against a scripted morvProject: the location the test
// puts in window.located, the notes in window.notes, and saving that can fail.
async function withProject(located) {
  await loadWithPlugin(page(), session.server.url, {});
  await page().evaluate((value) => {
    window.located = value;
    window.notes = { project: 'Kick needs air.', global: 'Always mono below 120 Hz.' };
    window.failSaves = false;
    window.scripted.handlers.morvProject = (o) => {
      if (o.action === 'title') return 'Night Drive [Night Drive Project] - Ableton Live 12 Suite';
      if (o.action === 'locate') return window.located;
      if (o.action === 'read') return { ok: true, text: window.notes[o.scope] };
      if (o.action === 'write') {
        if (window.failSaves) return { ok: false, error: 'The disk is full.' };
        window.notes[o.scope] = o.text;
        return { ok: true };
      }
      if (o.action === 'open') return { ok: true };
      return { ok: false, error: `Unknown action: ${o.action}` };
    };
  }, located);
  await openSettings();
  await show('project');
}

const fact = (label) => dialog().locator('.settings__fact').filter({ hasText: label }).locator('dd');
const editor = (label) => dialog().getByLabel(label);
const button = (name) => dialog().getByRole('button', { name, exact: true });

describe('the Project page', () => {
  it('without a location: says where it works and offers nothing', async () => {
    await preview();
    await openSettings();
    await show('project');
    expect(await fact('This set').textContent()).toBe('–');
    expect(await fact('Folder').textContent()).toBe('Works inside the plug-in, in Live.');
    for (const name of ['Find again', 'Choose the set…', 'Open .morvenix', 'Open global']) {
      expect(await button(name).isDisabled()).toBe(true);
    }
    expect(await editor('Notes for this project').isDisabled()).toBe(true);
    expect(await editor('Notes for every project').isDisabled()).toBe(true);
  });

  it('for an unsaved set: only the global notes', async () => {
    await withProject({ name: 'Untitled', project: '', als: '', folder: '', how: 'unsaved', unsaved: true });
    await expect.poll(() => fact('Folder').textContent())
      .toBe("This set hasn't been saved yet. Save it in Live and its folder is found.");
    expect(await editor('Notes for this project').isDisabled()).toBe(true);
    await expect.poll(() => editor('Notes for every project').inputValue()).toBe('Always mono below 120 Hz.');
    expect(await editor('Notes for every project').isDisabled()).toBe(false);
    expect(await button('Open .morvenix').isDisabled()).toBe(true);
    expect(await button('Open global').isDisabled()).toBe(false);
  });

  it('for a set not found: asks for its .als', async () => {
    await withProject({ name: 'Night Drive', project: '', als: '', folder: '', how: 'unknown', unsaved: false });
    await expect.poll(() => fact('Folder').textContent())
      .toBe('Couldn\'t find where "Night Drive" is saved. Choose its .als once and it is remembered with the set.');
    expect(await fact('Folder').getAttribute('class')).toContain('settings__hint--warn');
    expect(await button('Choose the set…').isDisabled()).toBe(false);
    expect(await editor('Notes for this project').isDisabled()).toBe(true);
  });

  it('for a set found: its folder, its notes, and both outcomes of Save', async () => {
    await withProject({ name: 'Night Drive', project: 'Night Drive Project', als: '/music/Night Drive Project/Night Drive.als',
      folder: '/music/Night Drive Project', how: 'log', unsaved: false });
    await expect.poll(() => fact('Folder').textContent()).toBe("/music/Night Drive Project (found from Live's log)");
    expect(await fact('This set').textContent()).toBe('Night Drive');
    const notes = editor('Notes for this project');
    await expect.poll(() => notes.inputValue()).toBe('Kick needs air.');
    const save = dialog().locator('.project__notes').first().getByRole('button', { name: 'Save' });
    expect(await save.isDisabled()).toBe(true);

    await notes.fill('Kick needs air. Pads too wide.');
    await save.click();
    await dialog().getByText('Saved.', { exact: true }).waitFor();
    expect(await page().evaluate(() => window.notes.project)).toBe('Kick needs air. Pads too wide.');
    expect(await save.isDisabled()).toBe(true);

    await page().evaluate(() => { window.failSaves = true; });
    await notes.fill('Something else.');
    await save.click();
    const failed = dialog().getByText("Couldn't save.", { exact: true });
    await failed.waitFor();
    expect(await failed.getAttribute('class')).toContain('settings__hint--warn');
    expect(await save.isDisabled()).toBe(false);

    await button('Open .morvenix').click();
    await button('Open global').click();
    const opened = await page().evaluate(() => window.scripted.callsOf('morvProject').map((c) => c.params[0])
      .filter((o) => o.action === 'open').map((o) => o.scope));
    expect(opened).toEqual(['project', 'global']);
  });
});
