// Run by the web view in the top frame before the page, after
// standalone_probe_lib.js: names the instance after its Live track (Bass),
// captures bars 2 to 3 through tessivaSnapshotCapture and waits for the
// snapshot status to show it captured and active, then runs a polarity
// experiment and puts it back, then a cut and puts it back, reading band 8 of
// the EQ Eight from Live through tessivaLive's command action.
(() => {
  const { report, until, run, listenForAnswers, callNative } = window.tessivaProbe('tessiva-experiments', 0);
  const backend = () => window.__JUCE__?.backend;
  const latest = { spectrum: null };
  const polarity = { left: null, right: null };

  const live = (options) => callNative('tessivaLive', options);
  const band8 = async () => {
    const answer = await live({ action: 'command', type: 'get_device_parameters', params: { track_index: 0, device_index: 1 } });
    return (answer.result?.parameters ?? []).filter((p) => p.name.startsWith('8 '))
      .map((p) => ({ name: p.name, value: p.value, display: p.display }));
  };
  const devices = async () => {
    const answer = await live({ action: 'command', type: 'get_tracks' });
    return answer.result.tracks[0].devices.map((d) => d.name);
  };

  run(async () => {
    await until('The page backend', () => backend());
    listenForAnswers();
    backend().addEventListener('tessivaSpectrum', (event) => { latest.spectrum = event; });
    backend().addEventListener('__juce__togglepolarity.left', (e) => { if (e.eventType === 'valueChanged') polarity.left = e.value; });
    backend().addEventListener('__juce__togglepolarity.right', (e) => { if (e.eventType === 'valueChanged') polarity.right = e.value; });

    await callNative('tessivaSetName', { name: 'Bass' });

    const armed = await callNative('tessivaSnapshotCapture', { fromBar: 2, toBar: 3, name: 'Bars' });
    const waiting = await until('The capture waiting for Live', () => latest.spectrum?.snapshot?.capturing && latest.spectrum.snapshot);
    const captured = await until('The capture saved and active',
      () => latest.spectrum?.snapshot && !latest.spectrum.snapshot.capturing
        && latest.spectrum.snapshot.active === 'Bars' && latest.spectrum.snapshot, 30000);
    report('captured', {
      armed,
      waiting: { waiting: waiting.waiting, source: waiting.source, name: waiting.name },
      active: captured.active,
      wanted: captured.wanted,
      entry: captured.list.find((e) => e.name === 'Bars') ?? null,
    });

    const flipped = await live({ action: 'experiment', kind: 'polarity' });
    const flips = { ...polarity };
    const putBack = await live({ action: 'experimentResolve' });
    report('polarity', { flipped, flips, putBack, after: { ...polarity } });

    const devicesBefore = await devices();
    const cut = await live({ action: 'experiment', kind: 'cut', hz: 80 });
    const bandCut = await band8();
    const devicesCut = await devices();
    const resolved = await live({ action: 'experimentResolve' });
    const bandBack = await band8();
    report('cut', { devicesBefore, cut, devicesCut, bandCut, resolved, bandBack });
  });
})();
