// Run by the web view before the page, after standalone_probe_lib.js and a
// line that sets window.tessivaStateStep: "change" moves the output gain,
// names the instance and saves a chat; "read" reports what the application
// holds of the three.
(() => {
  const GAIN_DB = -7.5;
  const NAME = 'Night Bass';
  const CHAT = '{"messages":[{"role":"user","text":"Kept after a kill"}]}';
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

  run(async () => {
    await until('The page showing', () => document.querySelector('.app'));
    if (window.tessivaStateStep === 'change') {
      backend().emitEvent('__juce__slideroutput.gain', { eventType: 'valueChanged', value: GAIN_DB });
      await callNative('tessivaSetName', { name: NAME });
      await callNative('morvChat', { action: 'set', text: CHAT });
      report('changed', { gain: GAIN_DB, name: NAME, chat: CHAT });
      return;
    }
    const peers = await callNative('tessivaGetPeers', {});
    report('read', { gain: await gain(), name: peers?.self?.name ?? null, chat: await callNative('morvChat', {}) });
  });
})();
