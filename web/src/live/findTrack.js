// Find my track: the plug-in listens for a few seconds and names the Live
// track whose level moves with this instance's.
import { isInsidePlugin } from '../bridge/nativeBridge.js';
import { bool, isObject, list, num, str } from '../bridge/read.js';
import { FIND_TRACK_PREVIEW_MS, sampleFindTrack } from '../preview/samples.js';
import { callLiveFunction } from './liveStatus.js';

// `FindTrackResult`; null when the answer is not an object.
export function normaliseFindTrack(raw) {
  if (!isObject(raw)) return null;
  return {
    ok: bool(raw.ok),
    best: str(raw.best),
    confident: bool(raw.confident),
    samples: num(raw.samples),
    candidates: list(raw.candidates).filter(isObject).map((c) => ({ name: str(c.name), score: num(c.score) })),
    error: str(raw.error),
  };
}

export function failedFindTrack(error) {
  return normaliseFindTrack({ ok: false, error });
}

export async function findMyTrack() {
  if (!isInsidePlugin()) {
    await new Promise((resolve) => setTimeout(resolve, FIND_TRACK_PREVIEW_MS));
    return normaliseFindTrack(sampleFindTrack);
  }
  return normaliseFindTrack(await callLiveFunction({ action: 'findTrack' }));
}
