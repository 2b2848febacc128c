// Run by the web view in the top frame before the page (the test names it in
// TESSIVA_WEBVIEW_TEST_SCRIPT): selects a slot in Live, waits for the page's
// target to follow it, writes a clip there through the page's write flow,
// reports the message it shows, then clicks the message's Undo and reports
// again. Before the write and before the Undo it waits until the test has
// looked at the fake Live's set: the test says so through the Keys track's
// meter, which is no step of Live's undo history.
(() => {
  const WAIT_MS = 40000;
  const KEYS = 3;
  const SELECTED_SEEN = 0.5;
  const WRITTEN_SEEN = 0.25;
  const probe = {};
  window.__tessivaProbe = probe;

  const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
  const report = (step, fields = {}) => {
    console.log(`tessiva-write ${JSON.stringify({ step, at: Date.now(), ...fields })}`);
  };
  const text = (element) => (element ? element.textContent.replace(/\s+/g, ' ').trim() : null);

  async function until(what, found, timeoutMs = WAIT_MS) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await found();
      if (value) return value;
      if (Date.now() > end) throw new Error(`${what} did not happen within ${timeoutMs} ms`);
      await sleep(100);
    }
  }

  const seen = (level) => until('The test looking at the set', async () => {
    const meters = await probe.command('get_track_meters', { track_index: KEYS }).catch(() => null);
    return meters && Math.abs(meters.peak - level) < 1e-6;
  });

  const toast = () => document.querySelector('.toast[role="status"]');
  const undoButton = () => [...(toast()?.querySelectorAll('button') ?? [])].find((b) => text(b) === 'Undo');

  const chords = {
    name: 'Chords',
    length: 8,
    notes: [[57, 0, 4, 96], [60, 0, 4, 96], [64, 0, 4, 96], [53, 4, 4, 90]]
      .map(([pitch, start, duration, velocity]) => ({ pitch, start, duration, velocity, mute: false })),
  };

  async function run() {
    await until('The page reading the set', () => probe.live?.getState().set.tracks.length > 0);
    await probe.command('select', { track_index: KEYS, scene_index: 1 });
    const label = () => text(document.querySelector('.target__label'));
    await until('The target following Live\'s selection', () => label() === 'Keys · slot 2');
    report('selected', { label: label() });
    await seen(SELECTED_SEEN);
    await probe.live.write(chords);
    await until('The message of the write', () => undoButton());
    report('written', { toast: text(toast().querySelector('.toast__text')) });

    await seen(WRITTEN_SEEN);
    undoButton().click();
    await until('The message of the undo', () => text(toast()?.querySelector('.toast__text')) === 'Undone in Live.');
    await until('The page reading the set again', () => !probe.live.getState().set.tracks[KEYS].clips.some((c) => c.name === 'Chords'));
    report('undone', { toast: text(toast().querySelector('.toast__text')) });
  }

  run().catch((error) => report('failed', { why: String(error?.message ?? error) }));
})();
