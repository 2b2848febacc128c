import { useLayoutEffect, useRef, useState } from 'react';
import { nextIndex } from './rovingFocus.js';

export function TabBar({ tabs, value, onChange, label, idPrefix }) {
  const track = useRef(null);
  const buttons = useRef(new Map());
  // No thumb until the selected button has been measured once.
  const [thumb, setThumb] = useState(null);

  useLayoutEffect(() => {
    const measure = () => {
      const button = buttons.current.get(value);
      if (!button) return;
      const next = { left: button.offsetLeft, width: button.offsetWidth };
      setThumb((last) => (last && last.left === next.left && last.width === next.width ? last : next));
    };
    measure();
    if (typeof ResizeObserver === 'undefined' || !track.current) return undefined;
    const observer = new ResizeObserver(measure);
    observer.observe(track.current);
    return () => observer.disconnect();
  }, [value, tabs.length]);

  const onKeyDown = (event) => {
    const at = tabs.findIndex((tab) => tab.id === value);
    const next = nextIndex(event.key, at < 0 ? 0 : at, tabs.length);
    if (next === undefined) return;
    event.preventDefault();
    const id = tabs[next].id;
    onChange(id);
    buttons.current.get(id)?.focus();
  };

  return (
    <nav className="tabbar" aria-label={label}>
      <div ref={track} className="tabbar__track" role="tablist" onKeyDown={onKeyDown}>
        {thumb && (
          <span
            className="tabbar__thumb"
            aria-hidden="true"
            style={{ width: `${thumb.width}px`, transform: `translateX(${thumb.left}px)` }}
          />
        )}
        {tabs.map((tab) => {
          const on = tab.id === value;
          return (
            <button
              key={tab.id}
              ref={(element) => {
                if (element) buttons.current.set(tab.id, element);
                else buttons.current.delete(tab.id);
              }}
              id={`${idPrefix}-tab-${tab.id}`}
              type="button"
              role="tab"
              aria-selected={on}
              aria-controls={`${idPrefix}-panel-${tab.id}`}
              title={tab.hint}
              tabIndex={on ? 0 : -1}
              className={`tabbar__tab${on ? ' tabbar__tab--on' : ''}`}
              onClick={() => onChange(tab.id)}
            >
              <span className="tabbar__label" data-label={tab.label}>{tab.label}</span>
            </button>
          );
        })}
      </div>
    </nav>
  );
}
