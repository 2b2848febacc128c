// Small analyser readings for the mix analysis tests: every third at the
// floor but the ones given, each as a level, [level, pan] or [level, pan, side].
import { CENTRES, FLOOR_DB } from './readings.js';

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
