// The settings dialog: a vertical list of sections beside the shown one.
import { useEffect, useRef, useState } from 'react';
import { nextIndex } from '../widgets/rovingFocus.js';
import { useModal } from '../widgets/useModal.js';
import { productTexts, settingsSections } from './product.js';
import { sectionPages } from './SettingsSections.jsx';

const MOVES = new Set(['ArrowUp', 'ArrowDown', 'Home', 'End']);

export function SettingsDialog(props) {
  const { product = productTexts, open, initialSection, onClose, version, assistantSetup, onResetLayout } = props;
  const shown = settingsSections.filter((entry) => (entry.id !== 'assistant' || Boolean(assistantSetup))
    && (entry.id !== 'layout' || Boolean(onResetLayout)));
  const isShown = (id) => shown.some((entry) => entry.id === id);

  const { ref, handlers } = useModal(open, onClose);
  const [section, setSection] = useState('appearance');
  const [layoutDone, setLayoutDone] = useState(false);
  const [wasOpen, setWasOpen] = useState(false);
  const buttons = useRef(new Map());

  // Opening lands on the asked section, else the one last shown.
  let current = section;
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) {
      current = initialSection && isShown(initialSection) ? initialSection : section;
      setSection(current);
      setLayoutDone(false);
    }
  }
  if (!isShown(current)) current = 'appearance';

  // After the modal shows (the hook's effect runs first), its section's button takes the focus.
  useEffect(() => {
    if (open) buttons.current.get(current)?.focus();
  }, [open]); // eslint-disable-line react-hooks/exhaustive-deps

  const choose = (id) => {
    setSection(id);
    buttons.current.get(id)?.focus();
  };
  const onKeyDown = (event) => {
    if (!MOVES.has(event.key)) return;
    const at = shown.findIndex((entry) => entry.id === current);
    const next = nextIndex(event.key, at < 0 ? 0 : at, shown.length, { upDown: true });
    event.preventDefault();
    choose(shown[next].id);
  };

  const Page = sectionPages[current];
  const label = settingsSections.find((entry) => entry.id === current).label;
  const reset = () => {
    onResetLayout?.();
    setLayoutDone(true);
  };

  return (
    <dialog ref={ref} className="settings" aria-labelledby="settings-title" {...handlers}>
      {/* Nothing inside while closed: the Project page polls Live only while it shows. */}
      {open && (
        <div className="settings__body">
          <div className="settings__side">
            <h2 id="settings-title" className="settings__title">Settings</h2>
            <div className="settings__nav" role="tablist" aria-orientation="vertical" aria-labelledby="settings-title" onKeyDown={onKeyDown}>
              {shown.map((entry) => (
                <button
                  key={entry.id}
                  ref={(element) => (element ? buttons.current.set(entry.id, element) : buttons.current.delete(entry.id))}
                  type="button"
                  role="tab"
                  id={`settings-nav-${entry.id}`}
                  aria-selected={entry.id === current}
                  aria-controls="settings-page"
                  tabIndex={entry.id === current ? 0 : -1}
                  className="settings__nav-item"
                  onClick={() => choose(entry.id)}
                >
                  {entry.label}
                </button>
              ))}
            </div>
            <div className="settings__foot">{product.name} {version}</div>
          </div>
          <section id="settings-page" className="settings__page" role="tabpanel" aria-labelledby={`settings-nav-${current}`}>
            <div className="settings__page-head">
              <h3 className="settings__page-title">{label}</h3>
              <button type="button" className="settings__close" onClick={() => onClose?.()}>Close</button>
            </div>
            <Page {...props} product={product} layoutDone={layoutDone} onReset={reset} />
          </section>
        </div>
      )}
    </dialog>
  );
}
