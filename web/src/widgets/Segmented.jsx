import { useRef } from 'react';
import { nextIndex } from './rovingFocus.js';

export function Segmented({ options, index, onChange, classes, label }) {
  const buttons = useRef([]);
  const focusable = index >= 0 && index < options.length ? index : 0;

  const onKeyDown = (event, at) => {
    const next = nextIndex(event.key, at, options.length, { upDown: true });
    if (next === undefined) return;
    event.preventDefault();
    onChange(next);
    buttons.current[next]?.focus();
  };

  return (
    <div className="segmented" role="radiogroup" aria-label={label}>
      {options.map((option, i) => {
        const chosen = i === index;
        const extra = classes?.[i] ? ` ${classes[i]}` : '';
        return (
          <button
            key={i}
            ref={(element) => { buttons.current[i] = element; }}
            type="button"
            role="radio"
            aria-checked={chosen}
            tabIndex={i === focusable ? 0 : -1}
            className={`segmented__option${chosen ? ' is-active' : ''}${extra}`}
            onClick={() => onChange(i)}
            onKeyDown={(event) => onKeyDown(event, i)}
          >
            {option}
          </button>
        );
      })}
    </div>
  );
}
