// Sample answers of the native side for the page in an ordinary browser.

export const SAMPLE_SCRIPT_DIR = 'C:\\Users\\you\\Documents\\Ableton\\User Library\\Remote Scripts';

export const sampleLiveStatus = Object.freeze({
  connected: true,
  status: 'connected',
  liveVersion: '12.1',
  remoteVersion: '0.8.0',
  bundledVersion: '0.8.0',
  installedVersion: '0.8.0',
  installed: true,
  scriptDir: SAMPLE_SCRIPT_DIR,
  defaultScriptDir: SAMPLE_SCRIPT_DIR,
  port: 9879,
  lastError: '',
  platform: 'windows',
});

export const sampleDebugReport = Object.freeze({
  ok: true,
  dir: 'C:\\Users\\you\\AppData\\Roaming\\Morvenix\\Tessiva\\debug\\20261110-093000-Tessiva',
  files: Object.freeze(['state.json', 'trace.txt']),
  screenshot: false,
  error: '',
});
