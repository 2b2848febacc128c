// Run by the web view in the top frame before the page (the test names it in
// TESSIVA_WEBVIEW_TEST_SCRIPT): takes the page's two stores from its hook and
// reports what they hold on the console twice a second.
window.__tessivaStoreProbe = (stores) => {
  const highest = (values) => (values && values.length > 0 ? values.reduce((a, b) => Math.max(a, b), -Infinity) : null);
  const nonZero = (values) => values.some((v) => v !== 0);
  setInterval(() => {
    const m = stores.meters.get();
    const s = stores.spectrum.get();
    const report = {
      meters: {
        rmsL: m.rmsL,
        lufsM: m.lufsM,
        refActive: m.refActive,
        refSource: m.refSource,
        scope: m.scope.length,
        scopeSignal: nonZero(m.scope),
        wave: m.wave.length,
        waveRef: m.waveRef.length,
        waveMs: m.waveMs,
        hostMs: m.hostMs,
      },
      spectrum: s === null ? null : {
        bins: s.bins,
        block: s.block,
        avg: s.avg.length,
        avgHighest: highest(s.avg),
        ref: s.ref === null ? 0 : s.ref.length,
        chroma: s.chroma.length,
        spaceL: s.spaceL === null ? 0 : s.spaceL.length,
        keyChroma: s.key.chroma.length,
      },
    };
    console.log(`tessiva-stores ${JSON.stringify(report)}`);
  }, 500);
};
