// Run by the web view before the page (TESSIVA_WEBVIEW_TEST_SCRIPT): once
// the page reads the set from the fake Live, runs the page's own Assistant
// tools through the plug-in's bridge: a kit found in Live's browser and
// loaded onto Bass, then a short filter sweep recorded into the arrangement
// at a high tempo. Reports each tool's result, or why it gave up.
(() => {
  const WAIT_MS = 40000;
  const BASS = 1;
  const probe = {};
  let engines = null;
  window.__tessivaProbe = probe;
  window.__tessivaAssistantProbe = (given) => { engines = given; };

  const report = (step, fields = {}) => console.log(`tessiva-tools ${JSON.stringify({ step, ...fields })}`);
  const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

  async function until(what, found) {
    const end = Date.now() + WAIT_MS;
    for (;;) {
      if (found()) return;
      if (Date.now() > end) throw new Error(`${what} did not happen within ${WAIT_MS} ms`);
      await sleep(100);
    }
  }

  async function run() {
    await until('The page reading the set', () => engines && probe.live?.getState().set.tracks.length > 0);
    const tools = engines.assistantTools();
    const tool = (name, input) => tools.find((t) => t.name === name).run(input);
    const found = await tool('find_in_browser', { query: '808 core', root: 'drums' });
    const kit = found.items.find((item) => item.name === '808 Core Kit');
    const loaded = await tool('load_from_browser', { track_index: BASS, path: kit.path });
    report('loaded', { devices: loaded.devices?.map((d) => d.name) ?? null });
    await tool('arrange', { tempo: 480 });
    const swept = await tool('automate_arrangement', {
      track_index: BASS, device_index: 1, parameter: 'Frequency', from: 0.2, to: 0.9, start: 8, end: 16, preroll: 0,
    });
    report('swept', { state: swept.state, ended: swept.ended, start: swept.start, end: swept.end, warning: swept.warning ?? null });
  }

  run().catch((error) => report('failed', { why: String(error?.message ?? error) }));
})();
