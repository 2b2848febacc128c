// Run by the web view in the top frame before the page, after
// standalone_probe_lib.js: the probe presses "Find my track" in the Live link
// dialog and, while the search listens, moves this instance's output gain down
// and up in steps, each step moving the fader of Bass in the fake Live with it
// (through tessivaLive's command). Then it presses "Test the link" and reports
// what the dialog shows.
//
// The steps are paced by events, never by the page's timers, which a busy
// machine runs seconds late: a step moves Live's fader and the gain, and
// stands until Live has answered and a meters event (one per editor tick, the
// tick that samples the search's own level) has shown the new level, and then
// for HOLD_TICKS more meters events.
(() => {
  const HOLD_MS = 3000;
  const FIND_WAIT_MS = 30000;
  const HOLD_TICKS = 12;
  const BASS = 1; // its track index in sets/find_track.json
  // Down from 0 dB, where the gain and Bass's fader stand when the search
  // begins, so that the peak Live's meter holds from before is this
  // instance's too; to -15 dB and back in 3 dB steps, larger than the test
  // signal's own ripple (its click every half second lifts the peak 1.8 dB).
  const PATTERN_DB = [-3, -6, -9, -12, -15, -12, -9, -6, -3, 0];
  // The output peak at a gain lies from 0.81 (the sine) to 1.0 (the click)
  // times the gain: a band that neither neighbouring step reaches.
  const showsGain = (peak, db) => peak >= 0.75 * 10 ** (db / 20) && peak <= 1.05 * 10 ** (db / 20);
  const {
    sleep, painted, report, until, pill, stepNamed, buttonIn, noteBeside, trackRows, openDialog, press, run,
  } = window.tessivaProbe('tessiva-find', HOLD_MS);

  const backend = () => window.__JUCE__.backend;

  // Native calls of the probe, answered by their own ids.
  let calls = 0;
  const answers = new Map();
  backend().addEventListener('__juce__complete', ({ promiseId, result }) => {
    const resolve = answers.get(promiseId);
    if (resolve === undefined) return; // one of the page's calls
    answers.delete(promiseId);
    resolve(result);
  });
  const callNative = (name, ...params) => new Promise((resolve) => {
    calls += 1;
    const resultId = `find-track-probe-${calls}`;
    answers.set(resultId, resolve);
    backend().emitEvent('__juce__invoke', { name, params, resultId });
  });

  // Waiters on the meters events, each until its test of an event holds.
  const tickWaiters = new Set();
  backend().addEventListener('tessivaMeters', (meters) => {
    for (const waiter of [...tickWaiters]) {
      if (waiter.test(meters)) {
        tickWaiters.delete(waiter);
        waiter.resolve();
      }
    }
  });
  const meterEvent = (test) => new Promise((resolve) => { tickWaiters.add({ test, resolve }); });
  const ticks = (count) => {
    let seen = 0;
    return meterEvent(() => { seen += 1; return seen >= count; });
  };

  let gainSteps = 0;
  async function stepWhile(listening) {
    for (let k = 0; listening(); k += 1) {
      const db = PATTERN_DB[k % PATTERN_DB.length];
      const moved = callNative('tessivaLive', {
        action: 'command', type: 'set_track_volume', params: { track_index: BASS, db },
      });
      backend().emitEvent('__juce__slideroutput.gain', { eventType: 'valueChanged', value: db });
      const [answer] = await Promise.all([moved, meterEvent((meters) => showsGain(Math.max(meters.peakL, meters.peakR), db))]);
      if (!answer?.ok) throw new Error(`Live did not move the fader of Bass: ${JSON.stringify(answer)}`);
      await ticks(HOLD_TICKS);
      gainSteps += 1;
    }
  }

  run(async () => {
    await until('The Live pill turning connected', () => pill()?.classList.contains('pill--on'));
    await openDialog();
    const test = stepNamed('Test');
    const findButton = () => buttonIn(test, 'Find my track');
    const before = noteBeside(findButton());
    let answered = false;
    // The click sends findTrack at once, so its request for Live's tracks is
    // queued before the first fader move, which Live makes after answering it.
    findButton().click();
    const stepping = stepWhile(() => !answered);
    const find = await until('An answer to "Find my track"', () => {
      const note = findButton() && noteBeside(findButton());
      return note && note !== before ? note : null;
    }, FIND_WAIT_MS);
    answered = true;
    await stepping;
    await press(test, 'Test the link', () => noteBeside(buttonIn(test, 'Test the link')));
    await painted();
    report('found', { find, rows: trackRows(), gainSteps });
    await sleep(HOLD_MS);
    report('finished');
  });
})();
