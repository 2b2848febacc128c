import { createRoot } from 'react-dom/client';
import './index.css';

// The version the plug-in hands over in its initialisation data; outside the
// plug-in there is none.
function pluginVersion() {
  const values = globalThis.window?.__JUCE__?.initialisationData?.tessivaVersion;
  return Array.isArray(values) && typeof values[0] === 'string' ? values[0] : '';
}

function App() {
  const version = pluginVersion();
  return (
    <main className="placeholder">
      <h1>Tessiva</h1>
      {version && <p className="version">{version}</p>}
    </main>
  );
}

createRoot(document.getElementById('root')).render(<App />);
