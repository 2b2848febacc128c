// The key capture as a producer runs it: open the Key tab, choose 5 s, press
// Detect key, and report the progress and then the key the tab names.
(() => {
  const probe = window.tessivaProbe('tessiva-key', 0);
  const panel = () => document.querySelector('#wks-panel-key');
  const detect = () => panel()?.querySelector('.panelbar__end .key-button--primary');
  const shown = (selector) => probe.text(panel()?.querySelector(selector));

  probe.run(async () => {
    await probe.until('The Key tab button', () => document.querySelector('#wks-tab-key'));
    document.querySelector('#wks-tab-key').click();
    await probe.until('The Key tab showing', () => panel() && !panel().hidden);
    // The live chroma reaches the bars: the spectrum event runs.
    await probe.until('The notes heard', () => [...panel().querySelectorAll('.chroma__value')].some((v) => v.textContent !== '0'));
    probe.buttonIn(panel(), '5s').click();
    await probe.until('5 s chosen', () => panel().querySelector('[role="radio"][aria-checked="true"]')?.textContent === '5s');
    const pressed = Date.now();
    detect().click();
    await probe.until('Listening', () => probe.text(detect()).startsWith('Listening'));
    probe.report('listening', { button: probe.text(detect()), hint: shown('.keypanel__hint') });
    await probe.until('A result', () => panel().querySelector('.keypanel__facts'), 30000);
    probe.report('result', {
      afterMs: Date.now() - pressed,
      key: shown('.keypanel__name'),
      code: shown('.keypanel__code'),
      relative: shown('.keypanel__facts div:nth-child(1) dd'),
      match: shown('.keypanel__facts div:nth-child(3) dd'),
      toast: probe.text(document.querySelector('.toast')),
      button: probe.text(detect()),
    });
  });
})();
