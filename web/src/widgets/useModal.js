import { useEffect, useRef } from 'react';

// A dialog element shown modally while `open` holds. Escape and a click on
// the backdrop ask the page to close it (onClose), which then closes it
// through `open`. Returns the ref and the handlers to spread on the element.
export function useModal(open, onClose) {
  const dialog = useRef(null);
  const pressedOnBackdrop = useRef(false);
  // The latest hooks, for the handlers of an element that outlives renders.
  const latest = useRef({});
  latest.current = { onClose, open };

  useEffect(() => {
    const element = dialog.current;
    if (open && !element.open) {
      element.showModal();
    } else if (!open && element.open) {
      element.close();
    }
  }, [open]);

  const handlers = {
    // Escape: the page decides, so the dialog closes through `open`.
    onCancel: (event) => {
      event.preventDefault();
      latest.current.onClose?.();
    },
    // The browser may still close it itself (a second Escape without a click
    // in between); the page must then hear of it.
    onClose: () => {
      if (latest.current.open) latest.current.onClose?.();
    },
    // Only a click that both began and ended outside the body closes it: a
    // drag out of a text field must not.
    onMouseDown: (event) => {
      pressedOnBackdrop.current = event.target === event.currentTarget;
    },
    onClick: (event) => {
      if (pressedOnBackdrop.current && event.target === event.currentTarget) latest.current.onClose?.();
      pressedOnBackdrop.current = false;
    },
  };
  return { ref: dialog, handlers };
}
