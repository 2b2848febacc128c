import { describe, expect, it } from 'vitest';
import { HOUSE_THEME, themes } from '../../src/themes/themes.js';
import { loadWithPlugin } from './pluginPage.js';
import { artefact, browserSession } from './session.js';

// Every theme of the menu has its block of tokens in the built style sheet,
// and its text is readable: 4.5:1 or more on the page and on cards and dialogs.
const TOKENS = ['--background', '--card', '--card-2', '--foreground', '--muted-foreground', '--faint-foreground',
  '--primary', '--secondary', '--accent', '--on', '--on-ink', '--action', '--warn'];
const TEXTS = { text: '--ink', dim: '--ink-dim', faint: '--ink-faint', 'error notes': '--orange', 'ok notes': '--action' };
const SURFACES = { page: '--navy', card: '--navy-2' };

const session = browserSession();
const page = () => session.page;

function luminance(rgb) {
  const [r, g, b] = rgb.match(/\d+(\.\d+)?/g).slice(0, 3).map((v) => {
    const c = Number(v) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The colours a theme's tokens come to, as the browser computes them.
function themeColours({ id, names }) {
  document.documentElement.className = id === 'navy' ? '' : `theme-${id}`;
  const probe = document.createElement('div');
  document.body.append(probe);
  const colours = {};
  for (const name of names) {
    probe.style.color = `var(${name})`;
    colours[name] = getComputedStyle(probe).color;
  }
  probe.remove();
  return colours;
}

describe('the colour themes', () => {
  it('has one block of every token for each theme but the house one', async () => {
    await page().goto(session.server.url);
    await page().locator('.app').waitFor();
    const blocks = await page().evaluate(() => {
      const found = {};
      const walk = (rules) => {
        for (const rule of rules) {
          if (rule.styleSheet) walk(rule.styleSheet.cssRules);
          else if (rule.cssRules && !rule.selectorText) walk(rule.cssRules);
          const match = /^:root\.theme-([a-z0-9-]+)$/.exec(rule.selectorText ?? '');
          if (match) found[match[1]] = [...rule.style].filter((p) => p.startsWith('--'));
        }
      };
      for (const sheet of document.styleSheets) walk(sheet.cssRules);
      return found;
    });
    const ids = themes.map((theme) => theme.id).filter((id) => id !== HOUSE_THEME);
    expect(Object.keys(blocks).sort()).toEqual([...ids].sort());
    for (const id of ids) expect(blocks[id], id).toEqual(expect.arrayContaining(TOKENS));
  });

  it('keeps text at 4.5:1 or more in every theme', async () => {
    await page().goto(session.server.url);
    await page().locator('.app').waitFor();
    const failures = [];
    for (const { id } of themes) {
      const colours = await page().evaluate(themeColours, { id, names: [...Object.values(TEXTS), ...Object.values(SURFACES)] });
      for (const [text, token] of Object.entries(TEXTS)) {
        for (const [surface, ground] of Object.entries(SURFACES)) {
          const ratio = contrast(colours[token], colours[ground]);
          if (ratio < 4.5) failures.push(`${id}: ${text} on ${surface} is ${ratio.toFixed(2)}:1`);
        }
      }
    }
    expect(failures).toEqual([]);
  });

  it.each(['daylight', 'ember'])('shows the Live link dialog readably in %s', async (id) => {
    await loadWithPlugin(page(), `${session.server.url}?theme=${id}`, { running: false });
    await page().locator('.live-pill').click();
    await page().locator('dialog.live').waitFor({ state: 'visible' });
    await page().getByRole('button', { name: 'Test the link', exact: true }).click();
    await page().locator('.live__note--error').first().waitFor();
    const [colour, ground] = await page().locator('.live__note--error').first().evaluate((note) => [
      getComputedStyle(note).color, getComputedStyle(note.closest('dialog')).backgroundColor,
    ]);
    expect(contrast(colour, ground)).toBeGreaterThanOrEqual(4.5);
    await page().screenshot({ path: artefact(`theme-${id}-live-dialog.png`) });
  });
});
