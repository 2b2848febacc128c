// The mix before and after a move, as try_move and mix_fix report it: the
// mix check's issues, the bus's figures and bands, each part's loudness.
import { bandLevels, nameOf } from '../mix/readings.js';
import { mixCheck } from '../mix/mixCheck.js';
import { toReading } from './liveFiles.js';
import { loudnessNote } from './texts.js';

const finiteOr = (x, fallback) => (typeof x === 'number' && Number.isFinite(x) ? x : fallback);
const round1 = (x) => Math.round(x * 10) / 10 || 0;
const BAND_FLOOR_DB = -100;

export function mixPicture(files, busName, heroes) {
  const readings = files.map((file) => toReading(file, busName));
  const bus = readings.find((r) => r.bus) ?? null;
  const parts = {};
  for (const reading of readings) {
    if (!reading.bus) parts[nameOf(reading)] = { lufs_short: finiteOr(reading.lufs?.short, -70), bands: bandLevels(reading) };
  }
  return {
    issues: mixCheck(readings, { heroes }).issues,
    bus: bus && {
      name: nameOf(bus),
      lufs_short: finiteOr(bus.lufs?.short, -70),
      true_peak: finiteOr(bus.truePeakDb, -70),
      correlation: finiteOr(bus.correlation, 1),
      crest: finiteOr(bus.crestDb, 0),
      bands: bandLevels(bus),
    },
    parts,
  };
}

// Per band after − before, kept where its size is at least least.
function bandChanges(before, after, least, offset = 0, floor = -Infinity) {
  const out = {};
  for (const [band, was] of Object.entries(before)) {
    const now = after[band];
    if (typeof now !== 'number' || !(was > floor && now > floor)) continue;
    const change = round1(now - was - offset);
    if (Math.abs(change) >= least) out[band] = change;
  }
  return out;
}

function busChange(before, after) {
  const loudness = round1(after.lufs_short - before.lufs_short);
  const matched = bandChanges(before.bands, after.bands, 0.3, after.lufs_short - before.lufs_short, BAND_FLOOR_DB);
  const change = {
    loudness_db: loudness,
    true_peak_db: round1(after.true_peak - before.true_peak),
    correlation: round1(after.correlation - before.correlation),
    crest_db: round1(after.crest - before.crest),
    bands_db: bandChanges(before.bands, after.bands, 0.3),
    bands_matched_db: matched,
    now: { lufs_short: round1(after.lufs_short), true_peak: round1(after.true_peak) },
  };
  if (Math.abs(loudness) >= 0.5) change.loudness_note = loudnessNote(loudness, Object.keys(matched).length === 0);
  return change;
}

export function pictureChange(before, after) {
  const change = {};
  if (before.bus && after.bus) change.bus = busChange(before.bus, after.bus);
  const parts = {};
  for (const [name, was] of Object.entries(before.parts ?? {})) {
    const now = after.parts?.[name];
    if (!now) continue;
    const loudness = round1(now.lufs_short - was.lufs_short);
    if (Math.abs(loudness) >= 0.5) parts[name] = { loudness_db: loudness };
  }
  change.parts = parts;
  const had = new Set(before.issues);
  const has = new Set(after.issues);
  change.issues_gone = before.issues.filter((issue) => !has.has(issue));
  change.issues_new = after.issues.filter((issue) => !had.has(issue));
  change.issues_now = after.issues.length;
  return change;
}

// The same collision after a move: the same parts, over ranges that overlap.
export function sameCollision(a, b) {
  const names = (c) => [...(Array.isArray(c?.who) ? c.who : [])].sort().join('\n');
  return names(a) === names(b) && a.lo_hz <= b.hi_hz && b.lo_hz <= a.hi_hz;
}
