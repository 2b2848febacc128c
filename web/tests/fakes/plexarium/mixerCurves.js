// How a stand-in analyser on a track hears it: a fixed curve scaled by the
// fader, silent under a mute, bent by each switched-on EQ Eight band, and a
// bus that hears the power sum of the parts. Shared by the fake set of the
// unit tests and the follower of the fake Live.
import { dbOfPower, power } from '../../../src/assistant/mix/readings.js';

export const SILENT_DB = -160;

// bands [{on, hz, gain, q}] → dB added at hz: a bell falling off with the octaves from its centre.
export function bandBend(bands, hz) {
  let db = 0;
  for (const band of bands) {
    if (!band.on || !(band.hz > 0)) continue;
    const octaves = Math.log2(hz / band.hz) * Math.max(0.3, band.q);
    db += band.gain * Math.exp(-2 * octaves * octaves);
  }
  return db;
}

export const busOf = (levels) => dbOfPower(levels.reduce((sum, db) => sum + power(db), 0));

// 0 dB between lo and hi, falling 12 dB an octave outside, never under -110.
export const hump = (lo, hi) => (hz) => Math.max(-110, hz < lo ? -12 * Math.log2(lo / hz) : hz > hi ? -12 * Math.log2(hz / hi) : 0);
