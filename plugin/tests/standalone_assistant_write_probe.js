// The Assistant tab's write turn in the standalone's web view: asks, waits
// for the card that asks for a slot, writes to the empty slot it offers,
// then undoes it. Before each click it waits until the test has pictured
// the window or looked at the fake Live's set: the test says so through the
// Keys track's meter, which is no step of Live's undo history.
// window.tessivaFakeAnthropic (put in front of this file) is the fake
// provider's address.
(() => {
  const KEYS = 5;
  const ASKED_SEEN = 0.5;
  const WRITTEN_SEEN = 0.25;
  const probe = window.tessivaProbe('tessiva-assistant-write', 0);
  const { until, report, text, buttonIn, run, sleep } = probe;
  const page = {};
  window.__tessivaProbe = page; // the page puts its Live command on it
  window.__tessivaAssistantProbe = (engines) => engines.setProviderAddressesForTests({ anthropic: window.tessivaFakeAnthropic });

  const card = () => document.querySelector('.write-card');
  const status = () => text(card()?.querySelector('.write-card__status'));
  const box = () => document.querySelector('textarea[aria-label="Message"]');

  // As a producer types: React reads the value through its own setter.
  function ask(words) {
    const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
    setter.call(box(), words);
    box().dispatchEvent(new Event('input', { bubbles: true }));
    box().dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
  }

  async function seen(level) {
    for (;;) {
      const meters = await page.command('get_track_meters', { track_index: KEYS }).catch(() => null);
      if (meters && Math.abs(meters.peak - level) < 1e-6) return;
      await sleep(100);
    }
  }

  run(async () => {
    await until('The page reading the set', () => page.live?.getState().set.tracks.length > 0, 40000);
    document.getElementById('wks-tab-assistant').click();
    await until('The chat ready to ask', () => box() && text(document.querySelector('.set-panel__who'))?.startsWith('Tessiva Assistant ·'));
    ask('A bass line here');
    await until('The card asking for a slot', () => status() === 'Choose a slot', 40000);
    report('asked', { title: text(card().querySelector('.write-card__title')) });
    await seen(ASKED_SEEN);
    buttonIn(card(), 'Write to empty slot 2').click();
    await until('The card written', () => status() === 'Written');
    report('written', { place: text(card().querySelector('.write-card__subtitle')) });
    await seen(WRITTEN_SEEN);
    buttonIn(card(), 'Undo').click();
    await until('The card removed', () => text(document.querySelector('.write-card--removed')));
    report('undone', { text: text(document.querySelector('.write-card--removed')) });
  });
})();
