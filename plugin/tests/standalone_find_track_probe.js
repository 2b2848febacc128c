// Run by the web view in the top frame before the page, after
// standalone_probe_lib.js: this instance's output gain rises and falls in
// small steps, as a track's level does in a playing set, and each step moves
// the fader of Bass in the fake Live first (through tessivaLive's command),
// so Live's meter for Bass moves with this instance's level however late the
// page's timers run. Then the probe presses "Find my track" in the Live link
// dialog and the test, and reports what the dialog shows.
(() => {
  const HOLD_MS = 3000;
  const FIND_WAIT_MS = 30000;
  const STEP_MS = 250;
  const BASS = 1; // its track index in sets/find_track.json
  const {
    sleep, painted, report, until, pill, stepNamed, buttonIn, noteBeside, trackRows, openDialog, press, run,
  } = window.tessivaProbe('tessiva-find', HOLD_MS);

  const backend = () => window.__JUCE__.backend;
  let calls = 0;
  // A native call whose answer nobody waits for.
  const callNative = (name, ...params) => {
    calls += 1;
    backend().emitEvent('__juce__invoke', { name, params, resultId: `find-track-probe-${calls}` });
  };

  // A triangle from -15 dB to 0 dB and back, 1.5 dB a step: small steps, so
  // the held output peak falls to each new level at once.
  let gainSteps = 0;
  function step() {
    const phase = gainSteps % 20;
    const db = -15 + 1.5 * (phase <= 10 ? phase : 20 - phase);
    callNative('tessivaLive', { action: 'command', type: 'set_track_volume', params: { track_index: BASS, db } });
    backend().emitEvent('__juce__slideroutput.gain', { eventType: 'valueChanged', value: db });
    gainSteps += 1;
    setTimeout(step, STEP_MS);
  }

  run(async () => {
    await until('The Live pill turning connected', () => pill()?.classList.contains('pill--on'));
    step();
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
