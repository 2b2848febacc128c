import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { PAGE_TURN_ANSWERS, checkPageTurns } from '../fakes/pageTurnsPlan.js';
import { startFakeProvider } from '../fakes/providers.js';
import { launchChromium } from './chromium.js';
import { watchProblems } from './problems.js';
import { startServer } from './server.js';

// The page's real bundle in chromium talks to the fake providers on another
// loopback port: its own origin, the CORS preflights and the Anthropic
// client's browser build on the road a producer's page takes.
const dist = process.env.TESSIVA_WEB_DIST_DIR;
const turns = readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '../fakes/pageTurns.js'), 'utf8');

let server;
let browser;
const fakes = {};

beforeAll(async () => {
  server = await startServer(dist);
  browser = await launchChromium();
  fakes.anthropic = await startFakeProvider('anthropic');
  fakes.openai = await startFakeProvider('openai');
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
  await fakes.anthropic?.close();
  await fakes.openai?.close();
});

describe('the Assistant in chromium', () => {
  it('runs turns on both providers, lists models and stops mid-request', async () => {
    fakes.anthropic.answer(...PAGE_TURN_ANSWERS.anthropic);
    fakes.openai.answer(...PAGE_TURN_ANSWERS.openai);
    const page = await browser.context.newPage();
    const problems = watchProblems(page);
    await page.addInitScript({ content: turns });
    await page.goto(server.url);
    await page.locator('.app').waitFor();

    const report = await page.evaluate((addresses) => window.tessivaRunAssistantTurns(addresses),
      { anthropic: fakes.anthropic.url, openai: fakes.openai.url });
    // The page dropped the requests it stopped (before it is closed itself).
    await Promise.all([fakes.anthropic.heldClosed(), fakes.openai.heldClosed()]);
    await page.close();

    expect(checkPageTurns(report, fakes)).toEqual([]);
    expect(fakes.anthropic.pending() + fakes.openai.pending()).toBe(0);
    expect(problems).toEqual([]);
  });
});
