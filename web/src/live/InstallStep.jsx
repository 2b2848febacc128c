import { useState } from 'react';
import { ask } from './ask.js';
import { useFreshResult } from './freshResult.js';
import { LiveNote } from './LiveNote.jsx';
import { installOutcome, installState } from './liveTexts.js';

// Step 1. The folder follows the status until the user types in it; from then
// on the user's text stays, whatever later answers say.
export function InstallStep({ opening, status, onInstall }) {
  const [typed, setTyped] = useState(null);
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useFreshResult(opening, status);
  const folder = typed ?? status?.scriptDir ?? '';

  const install = async () => {
    setResult(null);
    setBusy(true);
    const trimmed = folder.trim();
    // The default folder goes as the empty text, so the plug-in keeps using
    // its default rather than pinning today's path.
    const answer = await ask(onInstall, trimmed === (status?.defaultScriptDir ?? '') ? '' : trimmed);
    setResult(installOutcome(answer), answer);
    setBusy(false);
  };

  let label = 'Install';
  if (busy) label = 'Installing…';
  else if (status?.installed) label = 'Install again';

  return (
    <li className="live__step">
      <h3 className="live__step-title">Install the script</h3>
      <p className="live__text">It goes into Live's User Library, under Remote Scripts, as a folder called TessivaLive.</p>
      <div className="live__row">
        <input
          className="live__field"
          type="text"
          aria-label="Remote Scripts folder"
          spellCheck={false}
          autoComplete="off"
          value={folder}
          onChange={(event) => setTyped(event.target.value)}
        />
        <button type="button" className="key-button key-button--primary" disabled={busy} onClick={install}>{label}</button>
      </div>
      {result
        ? <LiveNote tone={result.ok ? 'ok' : 'error'}>{result.text}</LiveNote>
        : <LiveNote>{installState(status, folder)}</LiveNote>}
    </li>
  );
}
