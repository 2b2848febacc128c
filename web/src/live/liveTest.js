// The connection test: hello, session and tracks in one answer, read into a
// `LiveTestResult` whose tracks the dialog lists.
import { GREY } from '../bridge/peers.js';
import { isInsidePlugin } from '../bridge/nativeBridge.js';
import { bool, isObject, list, num, str } from '../bridge/read.js';
import { sampleLiveTest } from '../preview/samples.js';
import { callLiveFunction } from './liveStatus.js';

const KINDS = new Set(['track', 'return', 'master']);

function normaliseDevice(raw) {
  return {
    index: num(raw.index),
    name: str(raw.name),
    className: str(raw.class_name),
    active: raw.active !== false,
    tessiva: raw.tessiva === true,
  };
}

// `LiveTrackInfo`; null for an entry that is not an object.
export function normaliseLiveTrack(raw) {
  if (!isObject(raw)) return null;
  const track = {
    index: num(raw.index),
    kind: KINDS.has(raw.kind) ? raw.kind : 'track',
    name: str(raw.name),
    colour: str(raw.colour, GREY),
    muted: bool(raw.muted),
    soloed: bool(raw.soloed),
    volume: num(raw.volume),
    pan: num(raw.pan),
    devices: list(raw.devices).filter(isObject).map(normaliseDevice),
  };
  if (typeof raw.type === 'string') track.type = raw.type;
  return track;
}

const trackList = (raw) => list(raw).map(normaliseLiveTrack).filter((track) => track !== null);

// `LiveTestResult`; null when the answer is not an object.
export function normaliseLiveTest(raw) {
  if (!isObject(raw)) return null;
  const hello = isObject(raw.hello) ? raw.hello : {};
  const session = isObject(raw.session) ? raw.session : {};
  const tracks = isObject(raw.tracks) ? raw.tracks : {};
  return {
    ok: bool(raw.ok),
    rttMs: num(raw.rttMs),
    error: str(raw.error),
    liveVersion: str(session.live_version) || str(hello.live_version),
    tempo: num(session.tempo),
    sigNum: num(session.signature_numerator, 4),
    sigDen: num(session.signature_denominator, 4),
    playing: bool(session.is_playing),
    tracks: trackList(tracks.tracks),
    returns: trackList(tracks.returns),
    master: normaliseLiveTrack(tracks.master),
  };
}

// What the dialog shows when the test could not even be asked.
export function failedLiveTest(error) {
  return normaliseLiveTest({ ok: false, error });
}

export async function testLiveLink() {
  if (!isInsidePlugin()) return normaliseLiveTest(sampleLiveTest);
  return normaliseLiveTest(await callLiveFunction({ action: 'test' }));
}
