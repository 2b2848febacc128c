// Prints how long the Key tab takes to show one spectrum event in headless
// chromium: from the event's arrival to the end of the page's update of the
// tab, for events at the plug-in's rate (one every 66 ms) during a capture.
//   TESSIVA_WEB_DIST_DIR=<folder> node tests/browser/measureKeyTab.js [events]
import { launchChromium } from './chromium.js';
import { spectrumEvent } from './keyTab/spectrum.js';
import { loadWithPlugin } from './pluginPage.js';
import { startServer } from './server.js';

const dist = process.env.TESSIVA_WEB_DIST_DIR;
const events = Number(process.argv[2] ?? 300);
if (!dist) {
  console.log('Set TESSIVA_WEB_DIST_DIR to the folder the page build writes.');
  process.exit(2);
}

const server = await startServer(dist);
const browser = await launchChromium();
try {
  const page = await browser.context.newPage();
  await loadWithPlugin(page, `${server.url}?tab=key`, {});
  const times = await page.evaluate(async ([source, count]) => {
    const make = new Function(`return (${source})`)();
    // The event as the plug-in sends it: 4097 bins of spectrum, 12 chroma levels.
    const bins = new Float32Array(4097).map((_, i) => -60 - (i % 40));
    let binary = '';
    for (const byte of new Uint8Array(bins.buffer)) binary += String.fromCharCode(byte);
    const avg = btoa(binary);
    const panel = document.querySelector('#wks-panel-key');
    const wait = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
    const taken = [];
    for (let i = 0; i < count; i++) {
      const chroma = Array.from({ length: 12 }, (_, pc) => Math.abs(Math.sin(i * 0.3 + pc)));
      const event = { ...make({ capturing: true, progress: (i % 100) / 100 }, chroma), bins: 4097, block: 8192, avg };
      const shown = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          observer.disconnect();
          resolve(performance.now());
        });
        observer.observe(panel, { subtree: true, childList: true, characterData: true, attributes: true });
      });
      const start = performance.now();
      window.scripted.backend.emitByBackend('tessivaSpectrum', event);
      const received = performance.now();
      taken.push([(await shown) - start, received - start]);
      await wait(66);
    }
    return taken;
  }, [spectrumEvent.toString(), events]);
  // The first events warm the page up.
  const spread = (values) => {
    const sorted = values.slice(10).sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(2);
    return `median ${at(0.5)} ms, 95th ${at(0.95)} ms, max ${at(1)} ms`;
  };
  console.log(`Key tab shown after a spectrum event, ${times.length - 10} events at 66 ms: ${spread(times.map((t) => t[0]))}`);
  console.log(`of which the event's intake (decoding, stores): ${spread(times.map((t) => t[1]))}`);
  await page.close();
} finally {
  await browser.close();
  await server.close();
}
