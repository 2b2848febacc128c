import { createRoot } from 'react-dom/client';
import { loadJuceHelper } from './bridge/nativeBridge.js';
import { App } from './shell/App.jsx';
import './styles/index.css';

// Every native call awaits this one import of the framework's library.
loadJuceHelper();

// The Assistant's test seam loads only where a test has defined it, so the
// page a producer opens carries none of it at start.
if (typeof window.__tessivaAssistantProbe === 'function') import('./assistant/probe.js');

createRoot(document.getElementById('root')).render(<App />);
