// The assistant settings form in a plain modal dialog, opened from the tab's
// Set up… and Change… buttons.
import { useEffect, useRef } from 'react';
import { AssistantSettingsForm } from '../AssistantSettingsForm.jsx';

export function SetupDialog({ settings, onSettings, onClose }) {
  const dialog = useRef(null);
  useEffect(() => {
    const element = dialog.current;
    if (element && !element.open) element.showModal?.();
  }, []);
  return (
    <dialog ref={dialog} className="live" aria-labelledby="assistant-setup-title" onCancel={(event) => { event.preventDefault(); onClose(); }}>
      <div className="live__body">
        <div className="live__head">
          <h2 id="assistant-setup-title" className="live__title">Assistant</h2>
          <button type="button" className="live__close" aria-label="Close" title="Close" onClick={onClose}>×</button>
        </div>
        {settings ? <AssistantSettingsForm settings={settings} onSettings={onSettings} onDone={onClose} /> : <p>Reading the settings…</p>}
      </div>
    </dialog>
  );
}

export default SetupDialog;
