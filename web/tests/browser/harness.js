// Builds a page of one component for the browser tests: a harness entry
// bundled with the page's style sheet into a folder of its own.
import { build } from 'esbuild';
import { copyFileSync, rmSync } from 'node:fs';
import { mkdtemp, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { afterAll } from 'vitest';
import { browserSession, dist } from './session.js';

export async function buildHarness({ entry, title, style = '' }) {
  const out = await mkdtemp(path.join(os.tmpdir(), 'tessiva-harness-'));
  await build({
    entryPoints: { harness: entry },
    bundle: true,
    format: 'esm',
    jsx: 'automatic',
    outdir: out,
    define: { 'process.env.NODE_ENV': '"production"' },
    logLevel: 'warning',
  });
  await writeFile(path.join(out, 'index.html'), `<!DOCTYPE html>
<html lang="en">
<head><meta charset="UTF-8"><title>${title}</title><link rel="icon" href="data:,">
<link rel="stylesheet" href="./harness.css">
<style>${style}</style></head>
<body><div id="root"></div><script type="module" src="./harness.js"></script></body>
</html>`);
  return out;
}

// A browser session serving one harness, with the framework's page library
// (which the page loads beside itself) copied in; removed after the file.
export function harnessSession(options) {
  let folder;
  const session = browserSession({
    folder: async () => {
      folder = await buildHarness(options);
      copyFileSync(path.join(dist, 'index2.js'), path.join(folder, 'index2.js'));
      return folder;
    },
  });
  afterAll(() => {
    if (folder) rmSync(folder, { recursive: true, force: true });
  });
  return session;
}
