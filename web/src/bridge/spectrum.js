// The spectrum record: one normalised tessivaSpectrum event, with the peer and
// snapshot traces that stay from the last event that carried them.
import { isKeyIndex } from '../music/keys.js';
import { decodeFloats, lazyFloats } from './decodeFloats.js';
import { normalisePeerList, GREY } from './peers.js';
import { bool, isObject, list, num, str } from './read.js';

export const emptyKeyState = Object.freeze({
  capturing: false, progress: 0, valid: false, index: 0, runnerUp: 0,
  correlation: 0, margin: 0, chroma: Object.freeze([]),
});

// A key index that names no key makes the state hold no result.
export function normaliseKeyState(raw) {
  const k = isObject(raw) ? raw : {};
  const named = isKeyIndex(k.index) && isKeyIndex(k.runnerUp);
  return {
    capturing: bool(k.capturing),
    progress: num(k.progress),
    valid: bool(k.valid) && named,
    index: named ? k.index : 0,
    runnerUp: named ? k.runnerUp : 0,
    correlation: num(k.correlation),
    margin: num(k.margin),
    chroma: Array.isArray(k.chroma) ? k.chroma : [],
  };
}

function normaliseSnapshotEntry(raw) {
  if (!isObject(raw) || typeof raw.name !== 'string') return null;
  return {
    name: raw.name,
    created: str(raw.created),
    lufsI: num(raw.lufsI, -100),
    lufsS: num(raw.lufsS, -100),
    lra: num(raw.lra),
    truePeak: num(raw.truePeak),
    corr: num(raw.corr),
    rms: num(raw.rms),
    peak: num(raw.peak),
    source: str(raw.source),
  };
}

export function normaliseSnapshotState(raw) {
  const s = isObject(raw) ? raw : {};
  return {
    list: list(s.list).map(normaliseSnapshotEntry).filter((entry) => entry !== null),
    active: str(s.active),
    wanted: str(s.wanted),
    capturing: bool(s.capturing),
    waiting: bool(s.waiting),
    source: str(s.source),
    name: str(s.name),
    progress: num(s.progress),
  };
}

function normalisePeerTrace(raw) {
  if (!isObject(raw) || typeof raw.name !== 'string') return null;
  const bands = decodeFloats(raw.bands);
  if (bands === null) return null;
  return {
    id: num(raw.id),
    name: raw.name,
    colour: str(raw.colour, GREY),
    bands,
    bandsL: decodeFloats(raw.bandsL),
    bandsR: decodeFloats(raw.bandsR),
  };
}

function normaliseSnapshotTrace(raw) {
  if (!isObject(raw) || typeof raw.name !== 'string') return null;
  const avg = decodeFloats(raw.avg);
  if (avg === null) return null;
  return { name: raw.name, avg, bandsL: decodeFloats(raw.bandsL), bandsR: decodeFloats(raw.bandsR) };
}

function traces(raw, normalise) {
  return list(raw).map(normalise).filter((trace) => trace !== null);
}

// An intake keeps the sticky traces between events; each call answers the
// record to publish, or null when the event carries no usable spectrum.
export function createSpectrumIntake() {
  let peerTraces = [];
  let snapshotTraces = [];
  return (raw) => {
    const s = isObject(raw) ? raw : {};
    if ('peerTraces' in s) peerTraces = traces(s.peerTraces, normalisePeerTrace);
    if ('snapshotTraces' in s) snapshotTraces = traces(s.snapshotTraces, normaliseSnapshotTrace);
    const avg = decodeFloats(s.avg);
    if (avg === null) return null;
    const bins = num(s.bins, avg.length);
    const record = {
      avg,
      bins,
      block: num(s.block, 2 * bins - 2),
      sampleRate: num(s.sampleRate, 48000),
      chroma: Array.isArray(s.chroma) ? s.chroma : [],
      key: normaliseKeyState(s.key),
      peers: normalisePeerList(isObject(s.peers) ? s.peers.peers : undefined),
      snapshot: normaliseSnapshotState(s.snapshot),
      peerTraces,
      snapshotTraces,
      spaceBlock: num(s.spaceBlock, 8192),
    };
    lazyFloats(record, 'peak', s.peak, () => avg);
    for (const key of ['ref', 'spaceL', 'spaceR', 'spaceRefL', 'spaceRefR']) lazyFloats(record, key, s[key]);
    return record;
  };
}
