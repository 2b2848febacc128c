import { useEffect, useId, useRef, useState } from 'react';

function Chevron() {
  return (
    <svg className="dd__chevron" width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
      <path d="M2 3.5 5 6.5 8 3.5" fill="none" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" />
    </svg>
  );
}

export function Dropdown({ value, options, onChange, ariaLabel, prefix, align = 'left' }) {
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState(0);
  const root = useRef(null);
  const button = useRef(null);
  const menu = useRef(null);
  const id = useId();
  const selected = options.findIndex((option) => option.value === value);
  const shown = options[selected >= 0 ? selected : 0];

  const openList = () => {
    setActive(selected >= 0 ? selected : 0);
    setOpen(true);
  };
  const close = (refocus) => {
    setOpen(false);
    if (refocus) button.current?.focus();
  };
  const choose = (index) => {
    const option = options[index];
    close(true);
    if (option) onChange(option.value);
  };

  useEffect(() => {
    if (open) menu.current?.focus();
  }, [open]);

  // Document listeners live only while the list is open.
  useEffect(() => {
    if (!open) return undefined;
    const onPointerDown = (event) => {
      if (root.current && !root.current.contains(event.target)) setOpen(false);
    };
    const onKeyDown = (event) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        close(true);
      }
    };
    document.addEventListener('pointerdown', onPointerDown);
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('pointerdown', onPointerDown);
      document.removeEventListener('keydown', onKeyDown);
    };
  }, [open]);

  const onButtonKeyDown = (event) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      openList();
    }
  };

  const onMenuKeyDown = (event) => {
    const last = options.length - 1;
    const moves = {
      ArrowDown: () => setActive((a) => Math.min(last, a + 1)),
      ArrowUp: () => setActive((a) => Math.max(0, a - 1)),
      Home: () => setActive(0),
      End: () => setActive(Math.max(0, last)),
      Enter: () => choose(active),
      ' ': () => choose(active),
    };
    if (event.key === 'Tab') {
      setOpen(false);
      return;
    }
    const move = moves[event.key];
    if (move) {
      event.preventDefault();
      move();
    }
  };

  const rowId = (index) => `${id}-option-${index}`;
  return (
    <div ref={root} className={`dd${open ? ' dd--open' : ''}`}>
      <button
        ref={button}
        type="button"
        className="dd__button"
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-label={ariaLabel}
        onClick={() => (open ? close(false) : openList())}
        onKeyDown={onButtonKeyDown}
      >
        {prefix && <span className="dd__prefix">{prefix}</span>}
        <span className="dd__value">{shown ? shown.label : ''}</span>
        <Chevron />
      </button>
      {open && (
        <ul
          ref={menu}
          id={`${id}-list`}
          className={`dd__menu${align === 'right' ? ' dd__menu--right' : ''}`}
          role="listbox"
          aria-label={ariaLabel}
          tabIndex={-1}
          aria-activedescendant={options.length > 0 ? rowId(active) : undefined}
          onKeyDown={onMenuKeyDown}
        >
          {options.map((option, index) => {
            const isSelected = option.value === value;
            const className = `dd__item${index === active ? ' dd__item--active' : ''}${isSelected ? ' dd__item--selected' : ''}`;
            return (
              <li
                key={index}
                id={rowId(index)}
                role="option"
                aria-selected={isSelected}
                className={className}
                onPointerEnter={() => setActive(index)}
                onMouseEnter={() => setActive(index)}
                onClick={() => choose(index)}
              >
                <span className="dd__label">{option.label}</span>
                {option.hint && <span className="dd__hint">{option.hint}</span>}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
