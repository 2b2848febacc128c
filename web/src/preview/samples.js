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

// Live track descriptions as the Remote Script writes them.
const sampleDevice = (index, name, className) => ({
  index, name, class_name: className, active: true, tessiva: name === 'Tessiva',
});
const sampleTrack = (index, kind, name, colour, type, devices) => ({
  index, kind, name, colour, muted: false, soloed: false, volume: 0.85, pan: 0,
  ...(type ? { type } : {}),
  devices: devices.map(([device, className], at) => sampleDevice(at, device, className)),
});

// The test action's answer: hello, session and tracks of a small set.
export const sampleLiveTest = Object.freeze({
  ok: true,
  rttMs: 7,
  error: '',
  hello: { bridge: 'TessivaLive', version: '0.8.0', port: 9879, live_version: '12.1.5' },
  session: { live_version: '12.1.5', tempo: 124, signature_numerator: 4, signature_denominator: 4, is_playing: true },
  tracks: {
    tracks: [
      sampleTrack(0, 'track', 'Kick', '#ff6b57', 'midi', [['Drum Rack', 'DrumGroupDevice'], ['Tessiva', 'PluginDevice']]),
      sampleTrack(1, 'track', 'Bass', '#f2d24f', 'midi', [['Operator', 'Operator'], ['EQ Eight', 'Eq8'], ['Tessiva', 'PluginDevice']]),
      sampleTrack(2, 'track', 'Pads', '#9be7ff', 'midi', [['Wavetable', 'InstrumentVector']]),
      sampleTrack(3, 'track', 'Vocal', '#8ce99a', 'audio', [['Compressor', 'Compressor2'], ['Reverb', 'Reverb']]),
    ],
    returns: [sampleTrack(0, 'return', 'A Reverb', '#888888', null, [['Hybrid Reverb', 'Hybrid']])],
    master: sampleTrack(-1, 'master', 'Main', '#888888', null, [['Tessiva', 'PluginDevice'], ['Limiter', 'Limiter']]),
  },
});

export const FIND_TRACK_PREVIEW_MS = 1200;

export const sampleFindTrack = Object.freeze({
  ok: true,
  best: 'Bass',
  confident: true,
  samples: 32,
  candidates: [{ name: 'Bass', index: 1, score: 0.91 }, { name: 'Main', index: -1, score: 0.41 }, { name: 'Kick', index: 0, score: 0.12 }],
});
