// The open-set hook alone on a page, inside a scripted plug-in whose Live
// window title the test sets (window.title) and whose morvProject keeps the
// files beside the set in window.files.
import { createRoot } from 'react-dom/client';
import { writeSetHarmony } from '../../../src/project/setFile.js';
import { useProjectLocation } from '../../../src/project/useProjectLocation.js';
import { installScriptedBackend } from '../../../src/testing/scriptedBackend.js';
import '../../../src/styles/index.css';

window.title = 'Night Drive [Night Drive Project] - Ableton Live 12 Suite';
window.files = {};
window.saved = 0;
const setOf = (title) => title.replace(/ \[.*$/, '').replace(/ - Ableton Live.*$/, '');
window.scripted = installScriptedBackend({
  morvProject: (o) => {
    if (o.action === 'title') return window.title;
    if (o.action === 'locate') {
      const name = setOf(window.title);
      return { name, project: 'Night Drive Project', als: `/music/Night Drive Project/${name}.als`,
        folder: '/music/Night Drive Project', how: 'log', unsaved: false };
    }
    if (o.action === 'read') return { ok: true, dir: '/music/Night Drive Project/.morvenix', text: window.files[o.file] };
    if (o.action === 'write') {
      window.files[o.file] = o.text;
      return { ok: true, dir: '/music/Night Drive Project/.morvenix' };
    }
    return { ok: false, error: 'Unknown action: ' + o.action };
  },
});

function Harness() {
  const { location } = useProjectLocation();
  const save = async () => {
    if (await writeSetHarmony(location, { key: 9, scaleId: 'dorian' })) window.saved += 1;
  };
  return (
    <main className="harness">
      <p>This set: <output aria-label="set">{location?.name ?? '–'}</output></p>
      <p>Folder: <output aria-label="folder">{location?.folder ?? ''}</output></p>
      <button type="button" onClick={save} disabled={!location?.folder}>Keep the key with the set</button>
    </main>
  );
}

createRoot(document.getElementById('root')).render(<Harness />);
