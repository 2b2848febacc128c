// Run by the web view before the page, after standalone_probe_lib.js and a
// line that sets window.tessivaStateStep: "change" moves the output gain,
// names the instance and saves a chat; "read" reports what the application
// holds of the three.
(() => {
  const GAIN_DB = -7.5;
  const NAME = 'Night Bass';
  // A chat as the chat view stores it, so the view reads it back and keeps it.
  const CHAT = JSON.stringify({ v: 1, messages: [{ role: 'user', text: 'Kept after a kill' }],
    history: { provider: 'anthropic', messages: [] }, cards: {}, cardNotes: {} });
  const { until, report, run } = window.tessivaProbe('tessiva-state', 0);
  const backend = () => window.__JUCE__.backend;

  let calls = 0;
  const callNative = (name, ...params) => new Promise((resolve) => {
    calls += 1;
    const resultId = `state-probe-${calls}`;
    backend().addEventListener('__juce__complete', (answer) => {
      if (answer?.promiseId === resultId) resolve(answer.result);
    });
    backend().emitEvent('__juce__invoke', { name, params, resultId });
  });
  const gain = () => new Promise((resolve) => {
    backend().addEventListener('__juce__slideroutput.gain', (event) => {
      if (event?.eventType === 'valueChanged') resolve(event.value);
    });
    backend().emitEvent('__juce__slideroutput.gain', { eventType: 'requestInitialUpdate' });
  });

  // Saved before the page's own scripts run, so the chat view's first read
  // (a later call on the same channel) finds it and does not save its empty
  // chat over it.
  const chatSaved = window.tessivaStateStep === 'change' ? callNative('morvChat', { action: 'set', text: CHAT }) : null;

  run(async () => {
    await until('The page showing', () => document.querySelector('.app'));
    if (window.tessivaStateStep === 'change') {
      await chatSaved;
      backend().emitEvent('__juce__slideroutput.gain', { eventType: 'valueChanged', value: GAIN_DB });
      await callNative('tessivaSetName', { name: NAME });
      report('changed', { gain: GAIN_DB, name: NAME, chat: CHAT });
      return;
    }
    const peers = await callNative('tessivaGetPeers', {});
    report('read', { gain: await gain(), name: peers?.self?.name ?? null, chat: await callNative('morvChat', {}) });
  });
})();
