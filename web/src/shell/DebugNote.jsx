import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { openDebugFolder } from '../bridge/wrappers.js';

function isModal(dialog) {
  try {
    return dialog.matches(':modal');
  } catch {
    return true; // a browser without the selector: an open dialog counts
  }
}

// The modal dialog on top, or null. While one is open everything outside it
// is inert and under its backdrop, so the note has to live inside it.
function useModalDialog() {
  const [dialog, setDialog] = useState(null);
  useEffect(() => {
    const find = () => setDialog([...document.querySelectorAll('dialog[open]')].filter(isModal).at(-1) ?? null);
    find();
    const observer = new MutationObserver(find);
    observer.observe(document.body, { subtree: true, attributes: true, attributeFilter: ['open'] });
    return () => observer.disconnect();
  }, []);
  return dialog;
}

export function DebugNote({ note }) {
  const dialog = useModalDialog();
  const body = (
    <div className="debug-note" role="status">
      <span className="debug-note__text">{note.text}</span>
      {note.dir && (
        <>
          <span className="debug-note__dir">{note.dir}</span>
          <button type="button" className="debug-note__open" onClick={() => openDebugFolder(note.dir)}>Open folder</button>
        </>
      )}
    </div>
  );
  return dialog ? createPortal(body, dialog) : body;
}
