// What the mix analysis knows of one analyser reading: its third-octave levels
// and the conversions every check shares. Readings come from another
// program's files, so every value is checked here before any sum uses it.

export const CENTRES = [20, 25, 31.5, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
  800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000];
const SIXTH = 2 ** (1 / 6);
export const edgeLow = (hz) => hz / SIXTH;
export const edgeHigh = (hz) => hz * SIXTH;

export const FLOOR_DB = -100;
const ENERGY_DB = FLOOR_DB + 30;
export const PRESENT_DB = FLOOR_DB + 20;
const NOTHING_DB = -140;
const HIGHEST_DB = 200;

export const BANDS = [
  { name: 'sub', lo: 20, hi: 60 },
  { name: 'kick-bass', lo: 60, hi: 150 },
  { name: 'low-mid', lo: 150, hi: 400 },
  { name: 'mid', lo: 400, hi: 1500 },
  { name: 'presence', lo: 1500, hi: 5000 },
  { name: 'highs', lo: 5000, hi: 10000 },
  { name: 'air', lo: 10000, hi: 20000 },
];
export const LOW_BANDS = ['sub', 'kick-bass'];
export const bandOf = (hz) => BANDS.find((band) => hz >= band.lo && hz < band.hi) ?? null;

// exp is several times faster than ** here, and the sums take many.
const POWER_PER_DB = Math.LN10 / 10;
export const power = (db) => Math.exp(db * POWER_PER_DB);
export const amplitude = (db) => Math.exp(db * POWER_PER_DB / 2);
export const dbOfPower = (p) => (p > 0 ? 10 * Math.log10(p) : NOTHING_DB);
export const powerSum = (levels) => dbOfPower(levels.reduce((sum, db) => sum + power(db), 0));
export const mean = (values) => (values.length ? values.reduce((a, b) => a + b, 0) / values.length : 0);
export const clamp01 = (x) => Math.max(0, Math.min(1, x));

// A finite number, or null; levels are kept within what the power sums can hold.
export const finite = (x) => (typeof x === 'number' && Number.isFinite(x) ? x : null);
export function level(x) {
  const db = finite(x);
  return db === null ? null : Math.max(NOTHING_DB, Math.min(HIGHEST_DB, db));
}

const roundTo = (x, places) => Math.round(x * 10 ** places) / 10 ** places || 0;
export const round0 = (x) => roundTo(x, 0);
export const round1 = (x) => roundTo(x, 1);
export const round2 = (x) => roundTo(x, 2);
export const signed = (x) => (x > 0 ? `+${x}` : `${x}`);

export function frequencyText(hz) {
  if (hz < 1000) return `${Math.round(hz)} Hz`;
  const khz = (hz / 1000).toFixed(hz < 10000 ? 1 : 0).replace(/\.0$/, '');
  return `${khz} kHz`;
}

export const centresIn = (lo, hi) => CENTRES.flatMap((hz, i) => (hz >= lo && hz <= hi ? [i] : []));
export const centresBelow = (lo, hi) => CENTRES.flatMap((hz, i) => (hz >= lo && hz < hi ? [i] : []));

const views = new WeakMap();

// The reading's thirds by centre index: db, l, r and s, each null where absent,
// read once per reading (readings are not changed after they are built).
// A third belongs to the centre whose band holds its frequency; the first wins.
export function thirdsOf(reading) {
  let view = views.get(reading);
  if (view) return view;
  view = { db: CENTRES.map(() => null), l: CENTRES.map(() => null), r: CENTRES.map(() => null), s: CENTRES.map(() => null) };
  for (const third of Array.isArray(reading?.thirds) ? reading.thirds : []) {
    const hz = finite(third?.hz);
    const db = level(third?.db);
    if (hz === null || db === null) continue;
    const i = CENTRES.findIndex((centre) => hz >= edgeLow(centre) && hz < edgeHigh(centre));
    if (i < 0 || view.db[i] !== null) continue;
    view.db[i] = db;
    view.l[i] = level(third.l);
    view.r[i] = level(third.r);
    view.s[i] = level(third.s);
  }
  if (reading && typeof reading === 'object') views.set(reading, view);
  return view;
}

// The levels of the given centre indexes that the reading has.
export const levelsAt = (reading, indexes) => indexes.map((i) => thirdsOf(reading).db[i]).filter((db) => db !== null);
export const meanAt = (reading, indexes) => mean(levelsAt(reading, indexes));

export function bandLevels(reading) {
  const levels = {};
  for (const band of BANDS) levels[band.name] = powerSum(levelsAt(reading, centresBelow(band.lo, band.hi)));
  return levels;
}

// Where a third sits between the speakers, -1 (left) to 1 (right).
export function panPosition(reading, i) {
  const { l, r } = thirdsOf(reading);
  const left = l[i] === null ? 0 : amplitude(l[i]);
  const right = r[i] === null ? 0 : amplitude(r[i]);
  return left + right > 0 ? (right - left) / (right + left) : 0;
}

export function positionName(pos) {
  if (pos < -0.6) return 'hard left';
  if (pos < -0.25) return 'left';
  if (pos < -0.08) return 'left of centre';
  if (pos <= 0.08) return 'centre';
  if (pos <= 0.25) return 'right of centre';
  if (pos <= 0.6) return 'right';
  return 'hard right';
}

export const holdsEnergy = (db) => db !== null && db > ENERGY_DB;
export const audible = (reading) => thirdsOf(reading).db.some(holdsEnergy);
export const nameOf = (reading) => (typeof reading?.name === 'string' ? reading.name : String(reading?.name ?? ''));

export function isChildOf(name, parent) {
  return parent.length > 0 && name.length > parent.length && name.startsWith(parent) && ' -_:'.includes(name[parent.length]);
}

// The readings of a list that are no other reading's parent.
export function leaves(readings) {
  const names = readings.map(nameOf);
  return readings.filter((reading) => !names.some((other) => isChildOf(other, nameOf(reading))));
}

export function characterOf(transientDb) {
  if (transientDb >= 10) return 'short';
  if (transientDb <= 5) return 'sustained';
  return 'mixed';
}

// The loudest of a reading's thirds in 40-16000 Hz, or null without one.
const PEAK_RANGE = centresIn(40, 16000);
export function peakOf(reading) {
  const levels = levelsAt(reading, PEAK_RANGE);
  return levels.length ? Math.max(...levels) : null;
}

export const audibleParts = (readings) => readings.filter((reading) => !reading.bus && audible(reading));
export const dynamicsOf = (reading) => (Array.isArray(reading?.dynamics) ? reading.dynamics.filter((band) => band && typeof band === 'object') : []);
