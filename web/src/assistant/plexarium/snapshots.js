// The sibling's saved snapshots: found by name, and read as analysis
// readings by summing their FFT bins into third octaves.
import { decodeFloats } from '../../bridge/decodeFloats.js';
import { CENTRES, dbOfPower, edgeHigh, edgeLow, power } from '../mix/readings.js';
import { readFolder } from './liveFiles.js';
import { NO_REFERENCES, noSnapshot } from './texts.js';

const NOTHING_DB = -140;
const OUR_SOURCE = 'Tessiva:';

const nameOf = (file) => (typeof file?.name === 'string' ? file.name : '');
const positive = (x, fallback) => (typeof x === 'number' && Number.isFinite(x) && x > 0 ? x : fallback);
const finite = (x) => (typeof x === 'number' && Number.isFinite(x) ? x : null);

export async function snapshotFiles(store) {
  return (await readFolder(store, 'snapshots')).filter((file) => typeof file.spectrum === 'string' && file.spectrum.length > 0);
}

export async function findSnapshot(store, name) {
  const files = await snapshotFiles(store);
  const wanted = String(name ?? '').toLowerCase();
  const found = files.find((file) => nameOf(file).toLowerCase() === wanted)
    ?? (wanted ? files.find((file) => nameOf(file).toLowerCase().includes(wanted)) : undefined);
  if (found) return found;
  throw new Error(noSnapshot(name, files.map(nameOf)));
}

const amplitudeDb = (x) => (typeof x === 'number' && x > 0 && Number.isFinite(x) ? 20 * Math.log10(x) : NOTHING_DB);

// Per third-octave centre, the power sum of the bins whose frequency lies in
// its band (bin 0 never counts); -140 where no bin does.
function thirdsFrom(bins, binHz) {
  return CENTRES.map((centre) => {
    if (!bins) return NOTHING_DB;
    const high = edgeHigh(centre);
    let sum = 0;
    for (let g = Math.max(1, Math.ceil(edgeLow(centre) / binHz)); g * binHz < high && g < bins.length; g += 1) {
      const db = bins[g];
      if (Number.isFinite(db)) sum += power(db);
    }
    return dbOfPower(sum);
  });
}

export function snapshotReading(file) {
  const binHz = positive(file?.sampleRate, 48000) / positive(file?.block, 8192);
  const [db, l, r] = [file?.spectrum, file?.spaceL, file?.spaceR].map((text) => thirdsFrom(decodeFloats(text), binHz));
  return {
    name: nameOf(file),
    thirds: CENTRES.map((hz, i) => ({ hz, db: db[i], l: l[i], r: r[i] })),
    crestDb: amplitudeDb(file?.peak) - amplitudeDb(file?.rms),
    correlation: finite(file?.correlation),
    lufs: { short: finite(file?.lufsS), integrated: finite(file?.lufsI) },
    truePeakDb: amplitudeDb(file?.truePeak),
    bus: false,
  };
}

// The named snapshots, or every one the producer captured (not those made for this program's measurements).
export async function references(store, names = []) {
  const wanted = Array.isArray(names) ? names.filter((n) => typeof n === 'string' && n.trim()) : [];
  if (wanted.length) {
    const found = [];
    for (const name of wanted) found.push(snapshotReading(await findSnapshot(store, name)));
    return found;
  }
  const files = (await snapshotFiles(store)).filter((file) => !String(file.source ?? '').startsWith(OUR_SOURCE));
  if (!files.length) throw new Error(NO_REFERENCES);
  return files.map(snapshotReading);
}
