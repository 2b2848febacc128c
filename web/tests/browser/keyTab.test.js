import { describe, expect, it } from 'vitest';
import { loadWithPlugin } from './pluginPage.js';
import { spectrumEvent } from './keyTab/spectrum.js';
import { artefact, browserSession } from './session.js';

// The built page's Key tab in chromium, the plug-in's side scripted: a capture
// started from the page, its progress and result from spectrum events, the
// heard key becoming the working key, and keys picked on the wheel.
const session = browserSession();
const page = () => session.page;
const panel = () => page().locator('#wks-panel-key');
const detect = () => panel().locator('.panelbar__end .key-button--primary');
const E_MINOR_HEARD = [0.1, 0, 0.2, 0, 1, 0, 0.3, 0.6, 0, 0.2, 0, 0.7];

async function load() {
  await loadWithPlugin(page(), `${session.server.url}?tab=key`, {});
  await page().evaluate((source) => {
    window.spectrumEvent = new Function(`return (${source})`)();
    window.scripted.handlers.tessivaKeyCapture = () => true;
    window.emitSpectrum = (key, chroma) => window.scripted.backend.emitByBackend('tessivaSpectrum', window.spectrumEvent(key, chroma));
  }, spectrumEvent.toString());
}

const emit = (key, chroma) => page().evaluate(([k, c]) => window.emitSpectrum(k, c), [key, chroma]);

describe('the Key tab in chromium', () => {
  it('starts a capture of the chosen length, shows its progress, then the key heard', async () => {
    await load();
    await panel().getByRole('radio', { name: '5s' }).click();
    await detect().click();
    expect(await page().evaluate(() => window.scripted.callsOf('tessivaKeyCapture').map((c) => c.params[0])))
      .toEqual([{ seconds: 5 }]);

    await emit({ capturing: true, progress: 0.372 }, E_MINOR_HEARD);
    await expect.poll(() => detect().textContent()).toBe('Listening… 37%');
    expect(await detect().isDisabled()).toBe(true);
    expect(await panel().getByRole('progressbar').getAttribute('aria-valuenow')).toBe('37');
    expect(await panel().locator('.chroma__value').allTextContents()).toEqual(['10', '0', '20', '0', '100', '0', '30', '60', '0', '20', '0', '70']);

    await emit({ valid: true, index: 16, runnerUp: 7, correlation: 0.791, margin: 0.09, chroma: E_MINOR_HEARD }, E_MINOR_HEARD);
    await expect.poll(() => panel().locator('.keypanel__facts').textContent()).toBe('RelativeG major · 9BRunner-upG majorMatchr = 0.79');
    expect(await detect().textContent()).toBe('Detect key');
    expect(await panel().locator('.keypanel__name').textContent()).toBe('E minor');
    expect(await panel().locator('.keypanel__word').textContent()).toBe('Likely');
    // The capture's end makes the heard key the working key.
    expect(await page().locator('.toast').textContent()).toBe('Key set to E natural minor: Harmony and Generate write in it now.');
    expect(await panel().getByRole('button', { name: 'In use' }).isDisabled()).toBe(true);
    expect(await panel().locator('[data-code="9A"]').getAttribute('class')).toContain('camelot__seg--on');
    await page().screenshot({ path: artefact('key-tab-result.png') });

    // A valid result arriving while a new capture runs is not shown as one.
    await emit({ capturing: true, progress: 0.1, valid: true, index: 16, runnerUp: 7, margin: 0.09 });
    await expect.poll(() => panel().locator('.keypanel__facts').count()).toBe(0);
    expect(await panel().locator('.keypanel__hint').textContent()).toBe('Listening to the track…');
  });

  it('picks the working key on the wheel: 12A is D flat minor', async () => {
    await load();
    await emit({});
    expect(await panel().locator('.workkey__name').textContent()).toBe('A minor8A');
    await panel().getByRole('button', { name: 'Db minor (12A)' }).click();
    await expect.poll(() => panel().locator('.workkey__name').textContent()).toBe('Db minor12A');
    expect(await panel().locator('[data-code="12A"]').getAttribute('class')).toContain('is-picked');
    expect(await panel().getByRole('button', { name: "Db minor (12A), Harmony's key" }).count()).toBe(1);
    // From the keyboard, on the outer ring.
    await panel().getByRole('button', { name: 'E major (12B)' }).focus();
    await page().keyboard.press('Enter');
    await expect.poll(() => panel().locator('.workkey__name').textContent()).toBe('E major12B');
  });

  it('shows no result for a key index that names no key', async () => {
    await load();
    await emit({ valid: true, index: 31, runnerUp: 2, margin: 0.3 });
    await emit({ valid: true, index: 31, runnerUp: 2, margin: 0.3, correlation: 0.5 });
    expect(await panel().locator('.keypanel__facts').count()).toBe(0);
    expect(await panel().locator('.workkey__name').textContent()).toBe('A minor8A');
  });
});
