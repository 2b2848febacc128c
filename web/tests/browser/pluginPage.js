// Loads the built page with the plug-in's side scripted before any page
// script runs: a window.__JUCE__ whose tessivaLive keeps the bridge's state
// and answers as the plug-in does. `clock` hands the page's timers to the test.
import { createFakeLiveNative } from '../../src/testing/fakeLiveNative.js';
import { installScriptedBackend } from '../../src/testing/scriptedBackend.js';

export async function loadWithPlugin(page, url, options = {}, { clock = false } = {}) {
  await page.addInitScript({
    content: `
      window.fakeLive = (${createFakeLiveNative.toString()})(${JSON.stringify(options)});
      window.selfName = 'Tessiva';
      const peers = () => ({ self: { id: 1, name: window.selfName, colour: '#F2D24F' }, peers: [], refPeer: '' });
      window.scripted = (${installScriptedBackend.toString()})({
        tessivaLive: (o) => window.fakeLive.handle(o),
        tessivaGetPeers: peers,
        tessivaSetName: ({ name }) => { window.selfName = String(name).trim(); return peers(); },
        tessivaGetInfo: () => ({ version: '0.12.0', format: 'Standalone', host: '' }),
        tessivaDebug: () => true,
      }, { tessivaVersion: ['0.12.0'] });
    `,
  });
  if (clock) await page.clock.install();
  await page.goto(url);
  await page.locator('.app').waitFor();
  await page.evaluate(() => window.localStorage.clear());
}
