// Reading the sibling analyser's files: parsed whole or skipped, the live
// readings that are fresh, and an analysis reading built from one of them.
// The files are another program's, rewritten at any moment: nothing is
// trusted before it is checked. A third's or band's level that is missing
// reads -140; a meter that is missing reads null, which the checks skip.
import { isObject, list } from '../../bridge/read.js';
import { pageClock } from '../tools/shared/clock.js';
import { noBus } from './texts.js';

export const FRESH_MS = 5000;
const NOTHING_DB = -140;

export async function readJson(store, folder, file) {
  const text = await store.read(folder, file);
  if (typeof text !== 'string') return null;
  try {
    const value = JSON.parse(text);
    return isObject(value) ? value : null;
  } catch {
    return null;
  }
}

// Every whole file of a folder; answers (".done.json") and files that cannot
// be read or parsed at this moment are left out.
export async function readFolder(store, folder) {
  const names = (await store.list(folder)).filter((name) => name.endsWith('.json') && !name.endsWith('.done.json'));
  const files = [];
  for (const name of names) {
    const file = await readJson(store, folder, name).catch(() => null);
    if (file) files.push(file);
  }
  return files;
}

const finite = (x) => (typeof x === 'number' && Number.isFinite(x) ? x : null);
const levelOr = (x) => finite(x) ?? NOTHING_DB;

export async function liveReadings(store, clock = pageClock) {
  const now = clock.now();
  return (await readFolder(store, 'live')).filter((file) => {
    const updated = finite(file.updated);
    return updated !== null && Math.abs(now - updated) <= FRESH_MS;
  });
}

const BUS_WORDS = /\b(?:master|main|mix ?bus|2 ?bus|stereo out|pre-?master)\b/i;
const nameOf = (file) => (typeof file?.instance === 'string' ? file.instance : '');

export function isBusName(instance, busName) {
  if (typeof busName === 'string' && busName.trim()) return instance.trim().toLowerCase() === busName.trim().toLowerCase();
  return BUS_WORDS.test(instance);
}

function thirdOf(third) {
  const hz = finite(third?.hz);
  if (hz === null || hz <= 0) return null;
  const out = { hz, db: levelOr(third.db), l: levelOr(third.l), r: levelOr(third.r) };
  if (finite(third.s) !== null) out.s = third.s;
  return out;
}

function dynamicsOf(band) {
  if (!isObject(band) || typeof band.name !== 'string') return null;
  const out = { name: band.name, midDb: levelOr(band.midDb), sideDb: levelOr(band.sideDb) };
  for (const key of ['correlation', 'transientDb']) if (finite(band[key]) !== null) out[key] = band[key];
  return out;
}

function harshOf(harsh) {
  if (!isObject(harsh)) return null;
  return { crest3k: finite(harsh.crest3k), crest7k: finite(harsh.crest7k), level3k: finite(harsh.level3k), level7k: finite(harsh.level7k) };
}

// The analysis reading of one live file; bus by the given name, or by the bus words.
export function toReading(file, busName) {
  const meters = isObject(file?.meters) ? file.meters : {};
  const lufs = isObject(meters.lufs) ? meters.lufs : {};
  const name = nameOf(file);
  const reading = {
    name,
    thirds: list(file?.thirds).map(thirdOf).filter(Boolean),
    crestDb: finite(meters.crestDb),
    correlation: finite(meters.correlation),
    harsh: harshOf(meters.harsh),
    lufs: { momentary: finite(lufs.momentary), short: finite(lufs.short), integrated: finite(lufs.integrated) },
    truePeakDb: finite(meters.maxTruePeakDb),
    bus: isBusName(name, busName),
  };
  const dynamics = list(file?.dynamics).map(dynamicsOf).filter(Boolean);
  if (dynamics.length) reading.dynamics = dynamics;
  return reading;
}

// The readings, each part that bears a track's name with that track's fader.
export async function withFaders(cmd, files, busName) {
  const readings = files.map((file) => toReading(file, busName));
  let tracks = [];
  try {
    tracks = list((await cmd('get_tracks', {}))?.tracks);
  } catch {
    return readings;
  }
  return readings.map((reading) => {
    if (reading.bus) return reading;
    const track = tracks.find((t) => typeof t?.name === 'string' && t.name.toLowerCase() === reading.name.toLowerCase());
    const fader = finite(track?.volume_db);
    return fader === null ? reading : { ...reading, faderDb: fader };
  });
}

export function busFile(files, busName) {
  const named = typeof busName === 'string' && busName.trim() ? busName.trim() : '';
  const found = files.find((file) => isBusName(nameOf(file), named));
  if (found) return found;
  throw new Error(noBus(named, files.map(nameOf)));
}
