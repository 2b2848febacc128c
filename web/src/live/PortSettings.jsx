import { useEffect, useState } from 'react';
import { ask } from './ask.js';

// The text of the port field: digits and nothing else.
export const portDigits = (text) => text.replace(/\D/g, '');

// The port to send, or null for a text that is no port the script can use.
export function parsePort(text) {
  if (!/^\d+$/.test(text)) return null;
  const port = Number.parseInt(text, 10);
  return port >= 1024 && port <= 65535 ? port : null;
}

// The folded "Advanced" part: the port, and why the link last failed.
export function PortSettings({ status, onSetPort, onRefresh }) {
  const port = status?.port ?? 0;
  const [text, setText] = useState(port ? String(port) : '');
  // Follows the status's port when that changes, not on every answer, so a
  // ping while the user types leaves the field alone.
  useEffect(() => {
    if (port) setText(String(port));
  }, [port]);

  const apply = async () => {
    const chosen = parsePort(text);
    if (chosen === null) return;
    await ask(onSetPort, chosen);
    onRefresh?.();
  };

  return (
    <details className="live__advanced">
      <summary>Advanced</summary>
      <div className="live__row">
        <label htmlFor="live-port">Port</label>
        <input
          id="live-port"
          className="live__field live__field--port"
          type="text"
          inputMode="numeric"
          autoComplete="off"
          spellCheck={false}
          value={text}
          onChange={(event) => setText(portDigits(event.target.value))}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            apply();
          }}
        />
        <button type="button" className="key-button" onClick={apply}>Apply</button>
      </div>
      <p className="live__note">Default 9879. Set TESSIVA_LIVE_PORT in Live's environment to match if you change it.</p>
      {status?.lastError && !status.connected && <p className="live__note live__note--error">Last error: {status.lastError}</p>}
    </details>
  );
}
