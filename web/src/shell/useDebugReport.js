import { useCallback, useEffect, useRef, useState } from 'react';
import { saveDebugReport } from '../bridge/wrappers.js';

export const DEBUG_NOTE_MS = 12000;

export function debugNoteFor(report) {
  if (!report.ok) return { dir: '', text: report.error || 'Could not save' };
  const text = `Saved ${report.files.join(', ')}${report.screenshot ? '' : ' (no screenshot on this platform)'}`;
  return { dir: report.dir, text };
}

// Ctrl on Windows and Linux, Command on a Mac.
export function isDebugShortcut(event) {
  return Boolean(event.ctrlKey || event.metaKey) && event.shiftKey && typeof event.key === 'string' && event.key.toLowerCase() === 'd';
}

// Saves a debug report with the page's state, from Ctrl+Shift+D anywhere or a
// button, and keeps its note in view for a while.
export function useDebugReport(pageState) {
  const [note, setNote] = useState(null);
  const state = useRef(pageState);
  state.current = pageState;

  const save = useCallback(async () => {
    setNote(debugNoteFor(await saveDebugReport(state.current())));
  }, []);

  useEffect(() => {
    const onKeyDown = (event) => {
      if (!isDebugShortcut(event)) return;
      event.preventDefault();
      save();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [save]);

  useEffect(() => {
    if (note === null) return undefined;
    const id = setTimeout(() => setNote(null), DEBUG_NOTE_MS);
    return () => clearTimeout(id);
  }, [note]);

  return { note, save };
}
