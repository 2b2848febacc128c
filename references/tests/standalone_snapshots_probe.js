// Run by the web view in the top frame before the page, after
// standalone_probe_lib.js. First run: writes the simulated references through
// tessivaSimSnapshots, chooses Sim reference B with tessivaSetReference and
// reports the next spectrum event that carries it as active, then the meters
// event with its figures. A run after a restart (window.__tessivaSnapshotRun
// is "restart") calls nothing and reports the first events that carry it.
(() => {
  const { report, until, run, listenForAnswers, callNative } = window.tessivaProbe('tessiva-snapshots', 0);
  const restart = window.__tessivaSnapshotRun === 'restart';
  const backend = () => window.__JUCE__?.backend;
  const latest = { spectrum: null, meters: null };

  const floats = (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    return new Float32Array(bytes.buffer, 0, Math.floor(bytes.length / 4));
  };

  // The bins the test checks against the reference's formula.
  const BINS = [0, 1, 4, 85, 171, 341, 2000, 4096];

  const spectrumOf = (event) => {
    const ref = event.ref ? floats(event.ref) : new Float32Array(0);
    return {
      active: event.snapshot.active,
      wanted: event.snapshot.wanted,
      list: event.snapshot.list.map((entry) => entry.name),
      bins: event.bins,
      block: event.block,
      sampleRate: event.sampleRate,
      refLength: ref.length,
      ref: BINS.filter((k) => k < ref.length).map((k) => [k, ref[k]]),
    };
  };

  run(async () => {
    await until('The page backend', () => backend());
    listenForAnswers();
    backend().addEventListener('tessivaSpectrum', (event) => { latest.spectrum = event; });
    backend().addEventListener('tessivaMeters', (event) => { latest.meters = event; });

    if (!restart) {
      const sims = await callNative('tessivaSimSnapshots');
      report('written', { names: sims.names, list: sims.snapshots.list.map((entry) => entry.name), wanted: sims.snapshots.wanted });
      const peers = await callNative('tessivaSetReference', { snapshot: 'Sim reference B' });
      report('chosen', { refPeer: peers.refPeer });
    }

    latest.spectrum = null;
    const spectrum = await until('A spectrum event with Sim reference B active',
      () => latest.spectrum?.snapshot?.active === 'Sim reference B' && latest.spectrum.ref !== '' && latest.spectrum);
    latest.meters = null;
    const meters = await until('A meters event from Sim reference B',
      () => latest.meters?.refSnapshot === 'Sim reference B' && latest.meters);
    report('shown', {
      spectrum: spectrumOf(spectrum),
      meters: { refSource: meters.refSource, refSnapshot: meters.refSnapshot, refRms: meters.refRms, refPeak: meters.refPeak },
    });
  });
})();
