// Builds the page into the files the plug-in serves, all side by side in one
// folder (the plug-in's resource provider ignores folders in paths): eight of
// fixed names, and the chunks of the code that loads on first use, named in
// chunks.list for the plug-in's table.
//   node build.mjs --out <folder>
import { build } from 'esbuild';
import { copyFile, mkdir, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const outIndex = process.argv.indexOf('--out');
const out = path.resolve(outIndex > 0 ? process.argv[outIndex + 1] : path.join(here, 'dist'));

await mkdir(out, { recursive: true });
const CHUNK = /^chunk-[A-Z0-9]+\.js$/;
for (const name of await readdir(out)) if (CHUNK.test(name)) await rm(path.join(out, name));

const built = await build({
  entryPoints: { index: path.join(here, 'src/main.jsx') },
  bundle: true,
  format: 'esm',
  target: 'es2020',
  jsx: 'automatic',
  minify: true,
  legalComments: 'none',
  outdir: out,
  // The Assistant's engines load on first use (lazyEngines.js), from chunks.
  splitting: true,
  entryNames: '[name]',
  chunkNames: 'chunk-[hash]',
  metafile: true,
  // Loaded at run time only inside the plug-in, from beside the bundle.
  external: ['./index2.js'],
  define: { 'process.env.NODE_ENV': '"production"' },
  logLevel: 'warning',
});

const chunks = Object.keys(built.metafile.outputs).map((file) => path.basename(file)).filter((name) => CHUNK.test(name)).sort();
await writeFile(path.join(out, 'chunks.list'), chunks.map((name) => `${name}\n`).join(''));

// index.html travels with CRLF line ends, as every text file the plug-in carries.
const html = (await readFile(path.join(here, 'index.html'), 'utf8')).replace(/\r?\n/g, '\r\n');
await writeFile(path.join(out, 'index.html'), html);

const copies = [
  ['juce/index2.js', 'index2.js'],
  ['stubs/node.browser.js', 'node.browser.js'],
  ['stubs/node2.browser.js', 'node2.browser.js'],
  ['assets/tibo-head.png', 'tibo-head.png'],
  ['assets/morvenix-icon.png', 'morvenix-icon.png'],
];
for (const [from, to] of copies) await copyFile(path.join(here, from), path.join(out, to));
