// The Assistant's settings form alone on a page, inside a scripted plug-in
// whose tessivaSettings keeps what is saved, with the providers' addresses
// pointed at the fakes the test names in the page's address.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';
import { AssistantSettingsForm } from '../../../src/assistant/AssistantSettingsForm.jsx';
import { setProviderAddressesForTests } from '../../../src/assistant/providerAddresses.js';
import { loadAssistantSettings } from '../../../src/assistant/settingsStore.js';
import { installScriptedBackend } from '../../../src/testing/scriptedBackend.js';
import '../../../src/styles/index.css';

const query = new URLSearchParams(window.location.search);
setProviderAddressesForTests({ anthropic: query.get('anthropic'), openai: query.get('openai') });

let stored = { provider: query.get('provider') ?? 'anthropic', path: '/home/you/.config/Morvenix/global/assistant.json' };
window.saved = [];
window.done = 0;
window.scripted = installScriptedBackend({
  tessivaSettings: (request) => {
    if (request?.action === 'set') {
      const { action, ...fields } = request;
      window.saved.push(fields);
      stored = { ...stored, ...fields };
    }
    return stored;
  },
  morvClaudeCode: () => ({ found: true, path: '/home/you/.local/bin/claude', mcp: true }),
});

function Harness({ first }) {
  const [settings, setSettings] = useState(first);
  return (
    <main className="harness">
      <AssistantSettingsForm settings={settings} onSettings={setSettings} onDone={() => { window.done += 1; }} />
    </main>
  );
}

loadAssistantSettings().then((first) => createRoot(document.getElementById('root')).render(<Harness first={first} />));
