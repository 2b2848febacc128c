// Harmony's side panel as a producer scrolls it: open the tab, then wheel
// and drag the list to its end, and report where the fixed parts are.
(() => {
  const probe = window.tessivaProbe('tessiva-side', 0);
  const panel = () => document.querySelector('#wks-panel-harmony');
  const part = (selector) => panel()?.querySelector(selector);
  const FIXED = ['.harmony__search-input', '.harmony__filter-end', '.harmony__fold'];
  const tops = () => FIXED.map((selector) => Math.round(part(selector).getBoundingClientRect().top));

  probe.run(async () => {
    await probe.until('The Harmony tab button', () => document.querySelector('#wks-tab-harmony'));
    document.querySelector('#wks-tab-harmony').click();
    await probe.until('The list of progressions', () => panel() && !panel().hidden && part('.harmony__list .prog-card'));
    await probe.painted();
    const before = tops();
    const list = part('.harmony__list');
    // A wheel over the list, then whatever is left as a scroll of the side panel itself.
    list.dispatchEvent(new WheelEvent('wheel', { deltaY: 400, bubbles: true }));
    list.scrollTop = list.scrollHeight;
    part('.harmony__side').scrollTop = 10000;
    await probe.painted();
    await probe.until('The list at its end', () => list.scrollTop + list.clientHeight >= list.scrollHeight - 1);
    probe.report('scrolled', {
      before,
      after: tops(),
      listScrolled: Math.round(list.scrollTop),
      listAtEnd: list.scrollTop + list.clientHeight >= list.scrollHeight - 1,
      sideScrollTop: part('.harmony__side').scrollTop,
      listTop: Math.round(list.getBoundingClientRect().top),
      foldBottom: Math.round(part('.harmony__fold').getBoundingClientRect().bottom),
    });
  });
})();
