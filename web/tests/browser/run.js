// Runs the browser tests against the built page, or says why it cannot.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { findChromium } from './chromium.js';

const SKIP = 77;
const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const dist = process.env.TESSIVA_WEB_DIST_DIR;

if (!dist || !existsSync(path.join(dist, 'index.html'))) {
  console.log('Skipped: the built page is missing; set TESSIVA_WEB_DIST_DIR to the folder the page build writes.');
  process.exit(SKIP);
}
if (!findChromium()) {
  console.log('Skipped: chromium is not on PATH (Debian package "chromium"); the page cannot be tested in a browser.');
  process.exit(SKIP);
}
const vitest = path.join(web, 'node_modules', 'vitest', 'vitest.mjs');
const run = spawnSync(process.execPath, [vitest, 'run', '--config', 'tests/browser/vitest.config.js'], { cwd: web, stdio: 'inherit' });
process.exit(run.status ?? 1);
