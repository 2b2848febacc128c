// Builds the clip preview harness into a folder of its own, with the page's
// style sheet, for the browser tests.
import { build } from 'esbuild';
import { mkdtemp, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

const HTML = `<!DOCTYPE html>
<html lang="en">
<head><meta charset="UTF-8"><title>Clip preview</title><link rel="icon" href="data:,">
<link rel="stylesheet" href="./harness.css">
<style>
  .harness { display: grid; gap: 10px; padding: 10px; }
  .harness__box { height: 190px; padding: 8px 10px; background: var(--navy-2); border: 1px solid var(--line); border-radius: 6px; }
  .harness__box > .clip { height: 100%; }
  #pads { height: 150px; }
</style></head>
<body><div id="root"></div><script type="module" src="./harness.js"></script></body>
</html>`;

export async function buildClipHarness() {
  const out = await mkdtemp(path.join(os.tmpdir(), 'tessiva-clip-'));
  await build({
    entryPoints: { harness: path.join(here, 'harness.jsx') },
    bundle: true,
    format: 'esm',
    jsx: 'automatic',
    outdir: out,
    define: { 'process.env.NODE_ENV': '"production"' },
    logLevel: 'warning',
  });
  await writeFile(path.join(out, 'index.html'), HTML);
  return out;
}
