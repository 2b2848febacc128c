// Run by the web view in the top frame before the page (the test names it in
// TESSIVA_WEBVIEW_TEST_SCRIPT): uses the Live pill and the Live link dialog as
// a producer would, through clicks on the page, and reports what they show on
// the console, one line per state. Each reported state is held `holdMs` so the
// test can take the window's picture of it.
(() => {
  const HOLD_MS = 3000;
  const WAIT_MS = 20000;
  // The test stops Live after "dialog-closed"; it judges how soon the pill said so.
  const LOST_WAIT_MS = 40000;

  const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
  const painted = () => new Promise((resolve) => { requestAnimationFrame(() => requestAnimationFrame(resolve)); });
  const report = (step, fields = {}) => {
    console.log(`tessiva-live ${JSON.stringify({ step, at: Date.now(), holdMs: HOLD_MS, ...fields })}`);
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

  const dialogView = () => {
    const test = stepNamed('Test');
    const rows = [...(dialog().querySelectorAll('.live__tracks tbody tr'))].map((row) => {
      const cells = [...row.querySelectorAll('td')];
      return {
        name: text(cells[0]?.querySelector('.live__track-name')),
        type: text(cells[1]),
        devices: text(cells[2]),
        action: text(cells[3]),
      };
    });
    return {
      open: dialog().open,
      state: text(stateLine()),
      stateOn: stateLine().classList.contains('live__state--on'),
      folder: dialog().querySelector('input[aria-label="Remote Scripts folder"]')?.value ?? null,
      install: text(stepNamed('Install the script')?.querySelector('.live__note')),
      test: noteBeside(buttonIn(test, 'Test the link')),
      rows,
    };
  };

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
  async function press(scope, label, resultOf) {
    const before = resultOf();
    buttonIn(scope, label).click();
    await until(`An answer to "${label}"`, () => buttonIn(scope, label) && resultOf() && resultOf() !== before);
    return resultOf();
  }

  async function run() {
    await until('The Live pill turning connected', () => pill()?.classList.contains('pill--on'));
    await painted();
    report('pill-connected', pillView());
    await sleep(HOLD_MS);

    await openDialog();
    await until('The dialog saying connected', () => stateLine()?.classList.contains('live__state--on'));
    const install = stepNamed('Install the script');
    const installed = () => text(install.querySelector('.live__note--ok, .live__note--error'));
    install.querySelector('.key-button--primary').click();
    await until('An answer to "Install"', installed);
    const test = stepNamed('Test');
    await press(test, 'Test the link', () => noteBeside(buttonIn(test, 'Test the link')));
    await painted();
    report('dialog-tested', dialogView());
    await sleep(HOLD_MS);

    await closeDialog();
    await painted();
    report('dialog-closed', pillView());

    await until('The Live pill losing the link', () => !pill().classList.contains('pill--on'), LOST_WAIT_MS);
    await painted();
    report('pill-lost', pillView());
    await sleep(HOLD_MS);

    await openDialog();
    await until('The dialog saying not connected', () => !stateLine().classList.contains('live__state--on'));
    await press(test, 'Test the link', () => noteBeside(buttonIn(test, 'Test the link')));
    await painted();
    report('dialog-lost', dialogView());
    await sleep(HOLD_MS);
    report('finished');
  }

  run().catch((error) => report('failed', { why: String(error?.message ?? error) }));
})();
