// Prints the size of the built bundle (raw and gzip) and how long the page
// takes to its first render in headless chromium, over several loads.
//   TESSIVA_WEB_DIST_DIR=<folder> node tests/browser/measure.js [loads]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium } from './chromium.js';
import { startServer } from './server.js';

const dist = process.env.TESSIVA_WEB_DIST_DIR;
const loads = Number(process.argv[2] ?? 15);
if (!dist) {
  console.log('Set TESSIVA_WEB_DIST_DIR to the folder the page build writes.');
  process.exit(2);
}

for (const name of ['index.js', 'index.css']) {
  const bytes = readFileSync(path.join(dist, name));
  console.log(`${name}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip`);
}

// When the root first holds the page, and when content was first painted.
const probe = () => {
  new MutationObserver((_, observer) => {
    if (document.querySelector('.app')) {
      window.firstRenderMs = performance.now();
      observer.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await startServer(dist);
const browser = await launchChromium();
const rendered = [];
const painted = [];
try {
  for (let i = 0; i < loads; i++) {
    const page = await browser.context.newPage();
    await page.addInitScript(probe);
    await page.goto(server.url);
    await page.waitForFunction(() => window.firstRenderMs !== undefined
      && performance.getEntriesByName('first-contentful-paint').length > 0);
    const [render, paint] = await page.evaluate(() => [
      window.firstRenderMs, performance.getEntriesByName('first-contentful-paint')[0].startTime,
    ]);
    if (i > 0) { // the first load warms the browser up
      rendered.push(render);
      painted.push(paint);
    }
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const range = (values) => `median ${median(values).toFixed(1)} ms (${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)})`;
console.log(`first render (the shell in the root), ${rendered.length} loads: ${range(rendered)}`);
console.log(`first contentful paint, ${painted.length} loads: ${range(painted)}`);
