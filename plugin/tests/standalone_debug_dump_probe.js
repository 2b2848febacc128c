// A debug report as a producer saves one: Ctrl+Shift+D once the page fills
// the window, the note it shows, its Open folder button; then, once the test
// has hidden the window as a minimise does, Ctrl+Shift+D again until a
// report comes back without a picture.
(() => {
  const probe = window.tessivaProbe('tessiva-dump', 0);
  const note = () => document.querySelector('.debug-note');
  const shortcut = () => window.dispatchEvent(new KeyboardEvent('keydown', {
    key: 'D', code: 'KeyD', ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true,
  }));
  const noteView = () => ({
    text: probe.text(note()?.querySelector('.debug-note__text')),
    dir: probe.text(note()?.querySelector('.debug-note__dir')),
  });

  // The settings dialog once in the real web view: opened from the cog, every
  // section shown in turn, closed with Escape.
  const settings = () => document.querySelector('dialog.settings');
  async function settingsView() {
    document.querySelector('.settings__cog').click();
    await probe.until('The settings dialog', () => settings()?.open);
    const view = { focused: document.activeElement?.id, sections: {} };
    for (const tab of [...settings().querySelectorAll('[role="tab"]')]) {
      tab.click();
      await probe.until(`The ${tab.id} section`, () => tab.getAttribute('aria-selected') === 'true');
      view.sections[tab.id.replace('settings-nav-', '')] = probe.text(settings().querySelector('.settings__page-title'));
    }
    view.installed = [...settings().querySelectorAll('.releases__item[aria-current="true"] .releases__version')].map(probe.text);
    settings().querySelector('#settings-nav-about').click();
    await probe.until('About', () => settings().querySelector('.settings__fact'));
    view.facts = [...settings().querySelectorAll('.settings__fact')].map(probe.text);
    settings().querySelector('#settings-nav-diagnostics').click();
    await probe.until('Diagnostics', () => probe.buttonIn(settings(), 'Save a debug report'));
    view.debugEnabled = !probe.buttonIn(settings(), 'Save a debug report').disabled;
    settings().dispatchEvent(new Event('cancel', { cancelable: true }));
    await probe.until('Settings closing', () => !settings().open);
    return view;
  }

  probe.run(async () => {
    // The web view stays at 1 x 1 until the editor reveals it.
    await probe.until('The page filling the window', () => document.querySelector('.app .tabbar') && window.innerWidth > 800);
    await probe.until('The page laid out', () => document.querySelector('#wks-panel-harmony .card, #wks-panel-harmony section'));
    await probe.painted();
    probe.report('settings', await settingsView());
    shortcut();
    await probe.until('The debug note', () => noteView().text);
    const first = noteView();
    note().querySelector('.debug-note__open').click();
    probe.report('dumped', { ...first, width: window.innerWidth, height: window.innerHeight });

    let asked = 0;
    await probe.until('A report without a picture', () => {
      if (Date.now() - asked > 500) {
        asked = Date.now();
        shortcut();
      }
      return noteView().text?.includes('(no screenshot') ? noteView() : null;
    }, 30000).then((hidden) => probe.report('hidden', hidden));
  });
})();
