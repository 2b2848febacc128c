// Synthetic meters and spectra for the page in an ordinary browser: a
// transport playing at 124 BPM in 4/4 and gently moving sample curves.
import { initialMeters } from '../bridge/meters.js';

const TEMPO = 124;

export function createSyntheticMeters() {
  let ticks = 0;
  let phase = 0;
  return () => {
    ticks += 1;
    phase += 0.05;
    const ppq = (ticks / 30) * (TEMPO / 60);
    const swing = Math.sin(phase);
    const level = 0.32 + 0.08 * swing;
    return {
      ...initialMeters,
      rmsL: level, rmsR: level * 0.96,
      peakL: level * 2.1, peakR: level * 2,
      corr: 0.72 + 0.1 * Math.cos(phase),
      truePeakL: level * 2.2, truePeakR: level * 2.1, maxTruePeak: 0.89,
      lufsM: -11 + 2 * swing, lufsS: -11.5 + swing, lufsI: -12, lra: 5.5,
      maxM: -8.4, maxS: -9.7,
      hostMs: 0.4,
      hostBreakdown: { meters: 0.2, spectrum: 0.15, peers: 0.05 },
      transport: {
        playing: true, bpm: TEMPO, ppq, barStart: Math.floor(ppq / 4) * 4, sigNum: 4, sigDen: 4,
      },
    };
  };
}

const BINS = 2049;
const BLOCK = 4096;
const RATE = 48000;
const PITCHES_OF_A_MINOR = new Set([9, 0, 4]); // A, C and E
const chroma = Array.from({ length: 12 }, (_, i) => (PITCHES_OF_A_MINOR.has(i) ? 0.2 : 0.04));

// A falling, slightly bumpy curve in dB over the bins.
function curve(count, phase, offset) {
  const values = new Float32Array(count);
  for (let i = 0; i < count; i++) {
    const x = (i + 1) / count;
    values[i] = -30 - 28 * Math.sqrt(x) + 4 * Math.sin(12 * x + phase) + offset;
  }
  return values;
}

export function createSyntheticSpectrum() {
  let phase = 0;
  const peerTraces = [
    { id: 2, name: 'Bass', colour: '#F2D24F', bands: curve(121, 1, -6), bandsL: null, bandsR: null },
    { id: 3, name: 'Pads', colour: '#9BE7FF', bands: curve(121, 2, -9), bandsL: null, bandsR: null },
  ];
  return () => {
    phase += 0.08;
    const avg = curve(BINS, phase, 0);
    const peak = avg.map((v) => v + 6);
    return {
      avg, peak, ref: null, bins: BINS, block: BLOCK, sampleRate: RATE,
      chroma,
      key: {
        capturing: false, progress: 0, valid: true, index: 21, runnerUp: 0,
        correlation: 0.82, margin: 0.14, chroma,
      },
      peers: peerTraces.map(({ id, name, colour }) => ({ id, name, colour })),
      snapshot: {
        list: [{
          name: 'Club master', created: '2026-11-08 21:14:03', lufsI: -8.5, lufsS: -8, lra: 4.2,
          truePeak: 0.97, corr: 0.64, rms: 0.3, peak: 0.97, source: 'capture',
        }],
        active: '', wanted: '', capturing: false, waiting: false, source: '', name: '', progress: 0,
      },
      peerTraces,
      snapshotTraces: [],
      spaceBlock: 8192, spaceL: null, spaceR: null, spaceRefL: null, spaceRefR: null,
    };
  };
}
