// The meters record: one normalised tessivaMeters event. The page draws only
// the transport, but keeps every field for the views that come later.
import { lazyFloats } from './decodeFloats.js';
import { bool, isObject, num, str } from './read.js';

const ZERO_FIELDS = [
  'rmsL', 'rmsR', 'peakL', 'peakR', 'corr', 'refRms', 'refPeak', 'refCorr', 'refLowCorr',
  'refLowSum', 'truePeakL', 'truePeakR', 'maxTruePeak', 'clips', 'lra', 'hostMs', 'waveBeats',
];
const LOUDNESS_FIELDS = ['lufsM', 'lufsS', 'lufsI', 'maxM', 'maxS'];
const REF_SOURCES = new Set(['peer', 'sidechain', 'snapshot']);

export const idleTransport = Object.freeze({
  playing: false, bpm: 0, ppq: 0, barStart: 0, sigNum: 4, sigDen: 4,
});

export function normaliseTransport(raw) {
  const t = isObject(raw) ? raw : {};
  return {
    playing: bool(t.playing),
    bpm: num(t.bpm),
    ppq: num(t.ppq),
    barStart: num(t.barStart),
    sigNum: Math.max(1, num(t.sigNum, 4)),
    sigDen: Math.max(1, num(t.sigDen, 4)),
  };
}

function triple(value, fallback) {
  return Array.isArray(value) && value.length === 3 ? value.map((v) => num(v, fallback)) : [fallback, fallback, fallback];
}

export function normaliseMeters(raw) {
  const m = isObject(raw) ? raw : {};
  const record = {};
  for (const key of ZERO_FIELDS) record[key] = num(m[key]);
  for (const key of LOUDNESS_FIELDS) record[key] = num(m[key], -100);
  record.matchGain = num(m.matchGain, 1);
  record.waveMs = num(m.waveMs, 100);
  record.refLowBandSum = triple(m.refLowBandSum, 0);
  record.refLowBandLevel = triple(m.refLowBandLevel, -100);
  record.refActive = bool(m.refActive);
  record.waveAnchored = bool(m.waveAnchored);
  record.waveEnvelope = bool(m.waveEnvelope);
  record.refSource = REF_SOURCES.has(m.refSource) ? m.refSource : 'none';
  record.refPeer = str(m.refPeer);
  record.refSnapshot = str(m.refSnapshot);
  for (const key of ['scope', 'wave', 'waveRef']) lazyFloats(record, key, m[key], () => new Float32Array(0));
  const host = isObject(m.hostBreakdown) ? m.hostBreakdown : {};
  record.hostBreakdown = { meters: num(host.meters), spectrum: num(host.spectrum), peers: num(host.peers) };
  record.transport = normaliseTransport(m.transport);
  return record;
}

export const initialMeters = Object.freeze(normaliseMeters(undefined));

// Where the host transport stands in its bar: bar and beat count from 1,
// phase is the fraction of the current beat.
export function barBeatPhase(meters) {
  const t = meters?.transport ?? idleTransport;
  const beatLength = 4 / t.sigDen;
  const inBar = Math.max(0, t.ppq - t.barStart);
  const beats = inBar / beatLength;
  return {
    bar: Math.floor(t.barStart / (beatLength * t.sigNum)) + 1,
    beat: (Math.floor(beats) % t.sigNum) + 1,
    phase: beats % 1,
  };
}
