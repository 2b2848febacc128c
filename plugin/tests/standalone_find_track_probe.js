// Run by the web view in the top frame before the page, after
// standalone_probe_lib.js and the curve the test wrote
// (window.tessivaOwnCurve): this instance's output gain follows that curve,
// step by step of wall-clock time, as a track's level would rise and fall in a
// playing set; then the probe presses "Find my track" in the Live link dialog
// and the test, and reports what the dialog shows.
(() => {
  const HOLD_MS = 3000;
  const FIND_WAIT_MS = 30000;
  const {
    sleep, painted, report, until, pill, stepNamed, buttonIn, noteBeside, trackRows, openDialog, press, run,
  } = window.tessivaProbe('tessiva-find', HOLD_MS);

  // The output gain slider's relay, as a page binds it.
  const setOutputGain = (db) => {
    window.__JUCE__.backend.emitEvent('__juce__slideroutput.gain', { eventType: 'valueChanged', value: db });
  };

  // Each step's level as the output gain, set just after the step begins.
  let gainSteps = 0;
  function followCurve() {
    const { stepMs, levels } = window.tessivaOwnCurve;
    const step = Math.floor(Date.now() / stepMs);
    setOutputGain(20 * Math.log10(levels[step % levels.length]));
    gainSteps += 1;
    setTimeout(followCurve, Math.max(0, (step + 1) * stepMs - Date.now()) + 2);
  }

  run(async () => {
    await until('The Live pill turning connected', () => pill()?.classList.contains('pill--on'));
    followCurve();
    await openDialog();
    const test = stepNamed('Test');
    const find = await press(test, 'Find my track', () => noteBeside(buttonIn(test, 'Find my track')), FIND_WAIT_MS);
    await press(test, 'Test the link', () => noteBeside(buttonIn(test, 'Test the link')));
    await painted();
    report('found', { find, rows: trackRows(), gainSteps });
    await sleep(HOLD_MS);
    report('finished');
  });
})();
