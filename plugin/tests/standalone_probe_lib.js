// Helpers of the probes the standalone tests run in the web view before the
// page (the test joins this file and its probe into the one script it names
// in TESSIVA_WEBVIEW_TEST_SCRIPT): waiting, the Live pill and dialog as a
// producer sees them, and one console line per state the probe reaches.
window.tessivaProbe = (tag, holdMs) => {
  const WAIT_MS = 20000;

  const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
  const painted = () => new Promise((resolve) => { requestAnimationFrame(() => requestAnimationFrame(resolve)); });
  const report = (step, fields = {}) => {
    console.log(`${tag} ${JSON.stringify({ step, at: Date.now(), holdMs, ...fields })}`);
  };

  async function until(what, found, timeoutMs = WAIT_MS) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = found();
      if (value) return value;
      if (Date.now() > end) throw new Error(`${what} did not happen within ${timeoutMs} ms`);
      await sleep(50);
    }
  }

  const text = (element) => (element ? element.textContent.replace(/\s+/g, ' ').trim() : null);
  const pill = () => document.querySelector('.live-pill');
  const dialog = () => document.querySelector('dialog.live');
  const stateLine = () => dialog()?.querySelector('.live__state');
  const steps = () => [...(dialog()?.querySelectorAll('.live__step') ?? [])];
  const stepNamed = (title) => steps().find((step) => text(step.querySelector('.live__step-title')) === title);
  const buttonIn = (scope, label) => [...(scope?.querySelectorAll('button') ?? [])].find((b) => text(b) === label);
  // The result beside a button: the note in the same row.
  const noteBeside = (button) => text(button?.closest('.live__row')?.querySelector('.live__note'));

  const pillView = () => {
    const p = pill();
    return { text: text(p), title: p.title, classes: p.className };
  };

  const trackRows = () => [...(dialog().querySelectorAll('.live__tracks tbody tr'))].map((row) => {
    const cells = [...row.querySelectorAll('td')];
    return {
      name: text(cells[0]?.querySelector('.live__track-name')),
      type: text(cells[1]),
      devices: text(cells[2]),
      action: text(cells[3]),
    };
  });

  async function openDialog() {
    pill().click();
    await until('The Live link dialog opening', () => dialog()?.open);
  }

  async function closeDialog() {
    dialog().querySelector('button[aria-label="Close"]').click();
    await until('The Live link dialog closing', () => !dialog().open);
  }

  // Clicks the button, then waits until it is idle again with a result
  // beside it that differs from the one before the click.
  async function press(scope, label, resultOf, timeoutMs = WAIT_MS) {
    const before = resultOf();
    buttonIn(scope, label).click();
    await until(`An answer to "${label}"`, () => buttonIn(scope, label) && resultOf() && resultOf() !== before, timeoutMs);
    return resultOf();
  }

  // A native function called the way the page's bridge calls it, resolving
  // with its answer; listenForAnswers runs once, when the backend exists.
  const answers = new Map();
  let calls = 0;
  const listenForAnswers = () => window.__JUCE__.backend.addEventListener('__juce__complete',
    ({ promiseId, result }) => answers.set(promiseId, result));
  function callNative(name, ...params) {
    calls += 1;
    const resultId = `${tag}-${calls}`;
    window.__JUCE__.backend.emitEvent('__juce__invoke', { name, params, resultId });
    return until(`The answer of ${name}`, () => answers.has(resultId) && { value: answers.get(resultId) }, 60000)
      .then((a) => a.value);
  }

  // Runs the probe's scenario; a failure is its last report.
  const run = (scenario) => scenario().catch((error) => report('failed', { why: String(error?.message ?? error) }));

  return {
    sleep, painted, report, until, text, pill, dialog, stateLine, stepNamed, buttonIn, noteBeside, pillView,
    trackRows, openDialog, closeDialog, press, run, listenForAnswers, callNative,
  };
};
