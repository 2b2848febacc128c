// The Key tab alone on a page, as the shell wires it, inside a scripted
// plug-in whose tessivaLive is the recording fake Live link; the Live set is
// read from it at start and after every Set Live to.
import { useCallback, useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { callNative } from '../../../src/bridge/nativeBridge.js';
import { KeyTab } from '../../../src/key/KeyTab.jsx';
import { MessageArea } from '../../../src/shell/Toast.jsx';
import { useToast } from '../../../src/shell/useToast.js';
import { createFakeLiveNative } from '../../../src/testing/fakeLiveNative.js';
import { installScriptedBackend } from '../../../src/testing/scriptedBackend.js';
import '../../../src/styles/index.css';

window.fakeLive = createFakeLiveNative();
Object.assign(window.fakeLive.live.session, { root_note: 0, scale_name: 'Major' });
window.scripted = installScriptedBackend({ tessivaLive: (o) => window.fakeLive.handle(o), tessivaKeyCapture: () => true });
window.reads = 0;

function Harness() {
  const { toast, showToast, clearToast } = useToast();
  const [setModel, setSetModel] = useState(null);
  const readSet = useCallback(async () => {
    const answer = await callNative('tessivaLive', { action: 'command', type: 'get_session_info', params: {} });
    window.reads += 1;
    if (answer?.ok) setSetModel({ scale: { root: answer.result.root_note, name: answer.result.scale_name } });
  }, []);
  useEffect(() => {
    readSet();
  }, [readSet]);
  return (
    <div className="app">
      <KeyTab seconds={10} onSeconds={() => {}} showToast={showToast} connected setModel={setModel} onReadSet={readSet} />
      <MessageArea question={null} onClearQuestion={() => {}} toast={toast} onUndo={clearToast} />
    </div>
  );
}

createRoot(document.getElementById('root')).render(<Harness />);
