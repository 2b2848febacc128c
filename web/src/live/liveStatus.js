// The Live link's status as the page sees it, through the native function
// tessivaLive. In an ordinary browser the link answers as connected.
import { callNative, isInsidePlugin } from '../bridge/nativeBridge.js';
import { bool, isObject, num, str } from '../bridge/read.js';
import { sampleLiveStatus } from '../preview/samples.js';

export async function callLiveFunction(argument) {
  return callNative('tessivaLive', argument);
}

export function normaliseLiveStatus(raw) {
  if (!isObject(raw)) return null;
  const status = {
    connected: bool(raw.connected),
    status: str(raw.status, 'disconnected'),
    liveVersion: str(raw.liveVersion),
    remoteVersion: str(raw.remoteVersion),
    bundledVersion: str(raw.bundledVersion),
    installedVersion: str(raw.installedVersion),
    installed: bool(raw.installed),
    scriptDir: str(raw.scriptDir),
    defaultScriptDir: str(raw.defaultScriptDir),
    port: num(raw.port, 9879),
    lastError: str(raw.lastError),
    platform: raw.platform === 'macos' ? 'macos' : 'windows',
  };
  if (typeof raw.installOk === 'boolean') status.installOk = raw.installOk;
  if (typeof raw.installError === 'string') status.installError = raw.installError;
  return status;
}

// Every action that answers the bridge status. Outside the plug-in the sample
// status stands in, with what the action would have changed.
async function statusAction(argument, preview = {}) {
  if (!isInsidePlugin()) return { ...sampleLiveStatus, ...preview };
  return normaliseLiveStatus(await callLiveFunction(argument));
}

export function fetchLiveStatus() {
  return statusAction({ action: 'status' });
}

export function pingLive() {
  return statusAction({ action: 'ping' });
}

// An empty folder installs into the default one.
export function installLiveScript(dir) {
  return statusAction({ action: 'install', dir }, { installOk: true, installError: '' });
}

export function setLivePort(port) {
  return statusAction({ action: 'setPort', port }, { port });
}
