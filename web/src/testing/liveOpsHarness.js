// The page's Live operations against the recording fake of tessivaLive, with
// the messages they show kept in a list.
import { loadJuceHelper } from '../bridge/nativeBridge.js';
import { createLiveOps } from '../liveOps/liveOps.js';
import { createFakeLiveNative } from './fakeLiveNative.js';
import { installScriptedBackend } from './scriptedBackend.js';

// One backend per test file: the framework's library binds to the first one.
export async function installFakeLiveBackend() {
  const scripted = installScriptedBackend({}, { tessivaVersion: ['0.12.0'] });
  await loadJuceHelper();
  return scripted;
}

export async function liveOpsOn(scripted, fakeOptions = {}) {
  const fake = createFakeLiveNative(fakeOptions);
  scripted.handlers.tessivaLive = (o) => fake.handle(o);
  const toasts = [];
  const traces = [];
  const ops = createLiveOps({
    messages: { show: (ok, text, undo) => toasts.push(undo > 0 ? { ok, text, undo } : { ok, text }), clear: () => toasts.push('cleared') },
    trace: (line) => traces.push(line),
    now: () => 1000,
  });
  await ops.refreshSet();
  return { fake, ops, toasts, traces, last: () => toasts[toasts.length - 1] };
}
