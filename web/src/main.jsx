import { createRoot } from 'react-dom/client';
import { loadJuceHelper } from './bridge/nativeBridge.js';
import { App } from './shell/App.jsx';
import './assistant/probe.js';
import './styles/index.css';

// Every native call awaits this one import of the framework's library.
loadJuceHelper();

createRoot(document.getElementById('root')).render(<App />);
