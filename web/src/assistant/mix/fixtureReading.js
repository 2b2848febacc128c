// Small analyser readings for the mix analysis tests: every third at the
// floor but the ones given, each as a level, [level, pan] or [level, pan, side].
import { CENTRES, FLOOR_DB, bandLevels, powerSum } from './readings.js';

// A channel's level when its amplitude is the mid's times factor (0 to 2).
const channel = (db, factor) => db + 20 * Math.log10(Math.max(factor, 1e-7));

export function reading(name, thirds = {}, options = {}) {
  const given = new Map(Object.entries(thirds).map(([hz, v]) => [Number(hz), Array.isArray(v) ? v : [v]]));
  return {
    name,
    thirds: CENTRES.map((hz) => {
      const [db, pan = 0, s] = given.get(hz) ?? [FLOOR_DB];
      const third = { hz, db, l: channel(db, 1 - pan), r: channel(db, 1 + pan) };
      return s === undefined ? third : { ...third, s };
    }),
    crestDb: 12,
    correlation: 0.8,
    lufs: { momentary: -14, short: -14, integrated: -14 },
    truePeakDb: -6,
    bus: false,
    ...options,
  };
}

// The same level in every third of a list of centres.
export const flat = (centres, db) => Object.fromEntries(centres.map((hz) => [hz, db]));

// Per-band dynamics from a reading's own bands: the side `sideUnder` dB under
// the mid, every band with the same transient character.
function dynamicsFrom(part, sideUnder, transientDb, correlation) {
  return Object.entries(bandLevels(part)).map(([name, midDb]) => ({ name, midDb, sideDb: midDb - sideUnder, correlation, transientDb }));
}

// A kick, a bass, a wide pad and a vocal on a mix bus that sums them, less 6 dB
// at 40-63 Hz where the kick and the bass cancel, limited hard and over 0 dBTP.
export function fourPartMix() {
  const kick = reading('Kick', { 40: -26, 50: -18, 63: -16, 80: -20, 100: -26, 125: -32, 2000: -34, 3150: -36, 4000: -38 },
    { crestDb: 16, correlation: 1, faderDb: 0, lufs: { momentary: -12, short: -13, integrated: -13 } });
  const bass = reading('Bass', { 40: -24, 50: -20, 63: -18, 80: -18, 100: -20, 125: -22, 160: -26, 200: -30, 250: -34, 315: -40 },
    { crestDb: 8, correlation: 0.95, faderDb: -1.5, lufs: { momentary: -14, short: -14, integrated: -14 } });
  const pad = reading('Pad', {
    100: [-36, -0.1], 125: [-33, -0.1], 160: [-31, -0.1], 200: [-27, -0.1], 250: [-26, -0.1], 315: [-26, -0.1], 400: [-27, -0.1], 500: [-29, -0.1], 630: [-32, -0.1],
    800: [-33, -0.1], 1000: [-34, -0.1], 1250: [-36, -0.1], 2000: [-38, -0.1], 4000: [-42, -0.1], 8000: [-48, -0.1],
  }, { crestDb: 7, correlation: 0.15, faderDb: -4, lufs: { momentary: -20, short: -20, integrated: -20 } });
  const vocal = reading('Vocal', {
    100: -48, 125: -44, 160: -38, 200: -35, 250: -32, 315: -29, 400: -27, 500: -25, 630: -26, 800: -25, 1000: -21, 1250: -21, 1600: -22, 2000: -21, 2500: -19,
    3150: -18, 4000: -19, 5000: -22, 6300: -26, 8000: -31, 10000: -36, 12500: -42,
  }, {
    crestDb: 14, correlation: 0.9, faderDb: 1, lufs: { momentary: -16, short: -16, integrated: -17 },
    harsh: { crest3k: 13.2, crest7k: 11, level3k: -24, level7k: -30 },
  });
  kick.dynamics = dynamicsFrom(kick, 30, 15, 0.98);
  bass.dynamics = dynamicsFrom(bass, 24, 3, 0.95);
  pad.dynamics = dynamicsFrom(pad, 3, 2, 0.2);
  vocal.dynamics = dynamicsFrom(vocal, 18, 7.5, 0.85);
  const parts = [kick, bass, pad, vocal];
  const summed = Object.fromEntries(CENTRES.map((hz, i) => {
    const db = powerSum(parts.map((p) => p.thirds[i].db));
    return [hz, hz >= 40 && hz <= 63 ? db - 6 : db];
  }));
  const master = reading('Master', summed, {
    bus: true, crestDb: 5.2, correlation: 0.7, truePeakDb: 0.4, lufs: { momentary: -8.5, short: -9.1, integrated: -9.6 },
  });
  return [kick, bass, pad, vocal, master];
}
