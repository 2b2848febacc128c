// One Live command at a time through the plug-in's tessivaLive function, or,
// in an ordinary browser, through the preview's sample set.
import { isInsidePlugin } from '../bridge/nativeBridge.js';
import { isObject, num, str } from '../bridge/read.js';
import { callLiveFunction } from '../live/liveStatus.js';
import { previewCommand } from '../preview/sampleSet.js';

export const PREVIEW_RTT_MS = 40;

const pause = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });

// {ok, rttMs, error, result}, or null when the plug-in gave no answer.
export async function liveCommand(type, params = {}) {
  if (!isInsidePlugin()) {
    await pause(PREVIEW_RTT_MS);
    try {
      return { ok: true, rttMs: PREVIEW_RTT_MS, error: '', result: previewCommand(type, params) };
    } catch (error) {
      return { ok: false, rttMs: PREVIEW_RTT_MS, error: error instanceof Error ? error.message : String(error), result: null };
    }
  }
  const answer = await callLiveFunction({ action: 'command', type, params });
  if (!isObject(answer)) return null;
  return { ok: answer.ok === true, rttMs: num(answer.rttMs), error: str(answer.error), result: answer.result };
}

// The command's result; every failure becomes an error with a sentence.
// send answers as liveCommand does (a test's transport, say).
export async function runLiveCommand(type, params = {}, send = liveCommand) {
  const answer = await send(type, params);
  if (answer === null) throw new Error('The plug-in did not answer.');
  if (!answer.ok) throw new Error(answer.error || `${type} failed`);
  return answer.result;
}
