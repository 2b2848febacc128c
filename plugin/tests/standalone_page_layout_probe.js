// The tabs as a producer meets them in the web view: Harmony's side panel
// scrolled to its end, with where its fixed parts are; then Generate's Arp
// form, with how many lines each row of choices takes.
(() => {
  const probe = window.tessivaProbe('tessiva-layout', 0);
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
    // Held for the picture, then on to Generate.
    await probe.sleep(1500);
    document.querySelector('#wks-tab-generate').click();
    const form = () => document.querySelector('#wks-panel-generate .generate__form');
    await probe.until('The Arp form', () => form()?.querySelector('.segmented'));
    await probe.painted();
    const rows = (tool) => [...form().querySelectorAll('.segmented')].map((row) => ({
      what: `${tool} ${row.getAttribute('aria-label')}`,
      lines: new Set([...row.children].map((o) => Math.round(o.getBoundingClientRect().top))).size,
      longest: Math.max(...[...row.children].map((o) => probe.text(o).length)),
    }));
    const arp = rows('Arp');
    // Every other tool's form too, then back to the Arp for the picture.
    const tools = [...document.querySelectorAll('#wks-panel-generate [role="radiogroup"][aria-label="Tool"] [role="radio"]')];
    const others = [];
    for (const tool of tools.slice(1)) {
      tool.click();
      await probe.until(`The ${probe.text(tool)} form`, () => tool.getAttribute('aria-checked') === 'true');
      await probe.painted();
      others.push(...rows(probe.text(tool)));
    }
    tools[0].click();
    await probe.until('The Arp form again', () => tools[0].getAttribute('aria-checked') === 'true');
    await probe.painted();
    probe.report('generate-form', { rows: [...arp, ...others] });
  });
})();
