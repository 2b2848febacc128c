// Typed wrappers of the native functions the page shell uses. Each answers a
// normalised record or null; none throws.
import { callNative, invokeNative, isInsidePlugin } from './nativeBridge.js';
import { normalisePeers } from './peers.js';
import { isObject, list, str } from './read.js';
import { sampleDebugReport } from '../preview/samples.js';

export async function fetchInfo() {
  const answer = await callNative('tessivaGetInfo');
  return isObject(answer) ? answer : null;
}

export async function fetchPeers() {
  return normalisePeers(await callNative('tessivaGetPeers'));
}

export async function renameInstance(name) {
  return normalisePeers(await callNative('tessivaSetName', { name }));
}

export async function startKeyCapture(seconds) {
  await callNative('tessivaKeyCapture', { seconds });
}

// Not awaited by anyone: a lost trace line must never hold the page up.
export function traceLine(line) {
  void callNative('tessivaDebug', { action: 'trace', line });
}

export function normaliseDebugReport(raw) {
  const r = isObject(raw) ? raw : {};
  return {
    ok: r.ok === true,
    dir: str(r.dir),
    files: list(r.files).filter((file) => typeof file === 'string'),
    screenshot: r.screenshot === true,
    error: str(r.error),
  };
}

export async function saveDebugReport(page) {
  if (!isInsidePlugin()) return { ...sampleDebugReport, files: [...sampleDebugReport.files] };
  try {
    return normaliseDebugReport(await invokeNative('tessivaDebug', { action: 'dump', page }));
  } catch (error) {
    // The note says why; a call that failed must not read as a silent "Could not save".
    return { ok: false, dir: '', files: [], screenshot: false, error: error instanceof Error ? error.message : String(error) };
  }
}

export async function openDebugFolder(dir) {
  await callNative('tessivaDebug', { action: 'open', dir });
}
