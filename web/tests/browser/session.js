// One chromium and one server per test file, a fresh page per test, and no
// console errors, page errors or failed requests allowed on any of them.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, expect } from 'vitest';
import { launchChromium } from './chromium.js';
import { watchProblems } from './problems.js';
import { startServer } from './server.js';

export const dist = process.env.TESSIVA_WEB_DIST_DIR;
export const artefacts = process.env.TESSIVA_ARTIFACT_DIR ?? path.join(dist ?? '.', '..', 'browser-artifacts');

// `folder` is what to serve (the built page unless said); the returned
// record's page, server and browser are set once the hooks have run.
export function browserSession({ folder = () => dist } = {}) {
  const session = { server: null, browser: null, page: null, problems: null };
  beforeAll(async () => {
    mkdirSync(artefacts, { recursive: true });
    session.server = await startServer(await folder());
    session.browser = await launchChromium();
  });
  afterAll(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  beforeEach(async () => {
    session.page = await session.browser.context.newPage();
    session.problems = watchProblems(session.page);
    // The pages of a file share one profile: each test's tab starts from empty
    // browser storage, before any page script reads it, and keeps what it
    // stores over its own reloads.
    await session.page.addInitScript(() => {
      if (window.sessionStorage.getItem('tessiva-test-tab') !== null) return;
      window.localStorage.clear();
      window.sessionStorage.setItem('tessiva-test-tab', '1');
    });
  });
  afterEach(async () => {
    await session.page.close();
    expect(session.problems).toEqual([]);
  });
  return session;
}

export const artefact = (name) => path.join(artefacts, name);
