// Run by the web view in the top frame before the page, after
// standalone_probe_lib.js: uses the Live pill and the Live link dialog as a
// producer would, through clicks on the page, and reports what they show on
// the console, one line per state. Each reported state is held `holdMs` so the
// test can take the window's picture of it.
(() => {
  const HOLD_MS = 3000;
  // The test stops Live after "dialog-closed"; it judges how soon the pill said so.
  const LOST_WAIT_MS = 40000;
  const {
    sleep, painted, report, until, text, pill, dialog, stateLine, stepNamed, buttonIn, noteBeside, pillView,
    trackRows, openDialog, closeDialog, press, run,
  } = window.tessivaProbe('tessiva-live', HOLD_MS);

  const dialogView = () => {
    const test = stepNamed('Test');
    return {
      open: dialog().open,
      state: text(stateLine()),
      stateOn: stateLine().classList.contains('live__state--on'),
      folder: dialog().querySelector('input[aria-label="Remote Scripts folder"]')?.value ?? null,
      install: text(stepNamed('Install the script')?.querySelector('.live__note')),
      test: noteBeside(buttonIn(test, 'Test the link')),
      rows: trackRows(),
    };
  };

  run(async () => {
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
  });
})();
