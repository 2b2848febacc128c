// The mix against saved reference snapshots: level-matched differences, a
// distance, EQ moves toward one reference and the corridor all of them span.
import {
  CENTRES, audibleParts, centresIn, finite, frequencyText, mean, meanAt, nameOf, powerSum, levelsAt,
  round1, round2, signed, thirdsOf,
} from './readings.js';
import { averageName, corridorText, differenceText, moveWhy, referenceNotes } from './referenceTexts.js';

const LEVEL_RANGE = centresIn(100, 8000);
const COMPARED = centresIn(31.5, 16000);
const DISTANCE = centresIn(40, 16000);

const MOVE_REGIONS = [
  { region: 'low end', lo: 31.5, hi: 125, centre: 72, type: 'bell', q: 0.8, band: 2 },
  { region: 'low mids', lo: 160, hi: 500, centre: 290, type: 'bell', q: 1, band: 3 },
  { region: 'mids', lo: 630, hi: 2000, centre: 1100, type: 'bell', q: 0.9, band: 4 },
  { region: 'presence', lo: 2500, hi: 6300, centre: 3900, type: 'bell', q: 0.9, band: 5 },
  { region: 'air', lo: 8000, hi: 16000, centre: 10500, type: 'high_shelf', q: 0.7, band: 6 },
];
const CARRIER_WORDS = /bass|sub|kick|808/i;

// How much louder `mine` runs over 100-8000 Hz than `ref`.
const offsetOf = (mine, ref) => meanAt(mine, LEVEL_RANGE) - meanAt(ref, LEVEL_RANGE);

// Level-matched differences by centre index, for the thirds `mine` has. A third
// the reference lacks counts as level with the mix there.
function deltasOf(mine, ref) {
  const offset = offsetOf(mine, ref);
  const own = thirdsOf(mine).db;
  const theirs = thirdsOf(ref).db;
  const deltas = new Map();
  for (const i of COMPARED) {
    if (own[i] === null) continue;
    deltas.set(i, theirs[i] === null ? 0 : own[i] - offset - theirs[i]);
  }
  return { offset, deltas };
}

export function compareReadings(mine, ref) {
  const { offset, deltas } = deltasOf(mine, ref);
  const differences = [...deltas].map(([i, delta]) => ({ band: frequencyText(CENTRES[i]), deltaDb: round1(delta) }));
  const summary = differences.filter((d) => Math.abs(d.deltaDb) >= 3)
    .sort((a, b) => Math.abs(b.deltaDb) - Math.abs(a.deltaDb)).slice(0, 6)
    .map((d) => differenceText(d.band, signed(d.deltaDb), nameOf(ref)));
  return { offsetDb: round1(offset), differences, summary };
}

export function masteredNote(mix, refs) {
  const crests = refs.map((ref) => finite(ref.crestDb)).filter((crest) => crest !== null && crest > 0);
  const own = finite(mix.crestDb);
  if (own === null || own <= 0 || !crests.length) return null;
  const theirs = mean(crests);
  return own - theirs < 4 ? null : referenceNotes.mastered(round1(theirs), round1(own));
}

function notesOf(mix, ref) {
  const notes = [];
  const name = nameOf(ref);
  const mixLufs = finite(mix.lufs?.short);
  const refLufs = finite(ref.lufs?.short);
  if (mixLufs !== null && refLufs !== null && Math.abs(mixLufs - refLufs) >= 1) {
    notes.push(referenceNotes.loudness(round1(Math.abs(mixLufs - refLufs)), mixLufs > refLufs, name, round1(mixLufs), round1(refLufs)));
  }
  const mastered = masteredNote(mix, [ref]);
  if (mastered) notes.push(mastered);
  const mixCorrelation = finite(mix.correlation);
  const refCorrelation = finite(ref.correlation);
  if (mixCorrelation !== null && refCorrelation !== null && Math.abs(mixCorrelation - refCorrelation) > 0.15) {
    const say = mixCorrelation < refCorrelation ? referenceNotes.wider : referenceNotes.narrower;
    notes.push(say(name, round2(mixCorrelation), round2(refCorrelation)));
  }
  return notes;
}

function carrierOf(region, candidates) {
  const indexes = centresIn(region.lo, region.hi);
  const pool = region.lo >= 1500 && candidates.some((p) => !CARRIER_WORDS.test(nameOf(p)))
    ? candidates.filter((p) => !CARRIER_WORDS.test(nameOf(p)))
    : candidates;
  let best = pool[0];
  for (const part of pool) if (powerSum(levelsAt(part, indexes)) > powerSum(levelsAt(best, indexes))) best = part;
  return best;
}

export function movesToward(mix, ref, parts = [], maxStep = 2.5) {
  const { deltas } = deltasOf(mix, ref);
  const largest = finite(maxStep) ?? 2.5;
  const distance = Math.sqrt(mean(DISTANCE.map((i) => (deltas.get(i) ?? 0) ** 2)));
  const players = audibleParts(Array.isArray(parts) ? parts : []);
  const regions = MOVE_REGIONS.map((region) => ({
    region,
    delta: mean(centresIn(region.lo, region.hi).filter((i) => deltas.has(i)).map((i) => deltas.get(i))),
  }));
  const moves = [];
  regions.forEach(({ region, delta }, k) => {
    if (Math.abs(delta) < 1.5 || !players.length) return;
    const step = Math.min(largest, Math.round(Math.abs(delta) * 0.6 * 2) / 2);
    if (step < 0.5) return;
    const track = nameOf(carrierOf(region, players));
    const more = delta > 0;
    moves.push({
      region: region.region,
      track,
      band: region.band,
      type: region.type,
      hz: Math.round(region.centre * (1 + 0.03 * ((k % 3) - 1))),
      q: region.q,
      step_db: more ? -step : Math.min(step, 2),
      why: more
        ? moveWhy.more(round1(delta), region.region, nameOf(ref), track)
        : moveWhy.less(round1(-delta), region.region, nameOf(ref), track),
    });
  });
  return {
    distance_db: round2(distance),
    regions: regions.map(({ region, delta }) => ({ region: region.region, delta_db: round1(delta) })),
    moves,
    notes: notesOf(mix, ref),
  };
}

// One reading level-matched to the mix that stands for several references.
export function referenceAverage(mix, refs) {
  const mixLevel = meanAt(mix, LEVEL_RANGE);
  const offsets = refs.map((ref) => mixLevel - meanAt(ref, LEVEL_RANGE));
  const matched = (channel, i) => refs.flatMap((ref, k) => {
    const value = thirdsOf(ref)[channel][i];
    return value === null ? [] : [value + offsets[k]];
  });
  const thirds = CENTRES.flatMap((hz, i) => {
    const db = matched('db', i);
    if (!db.length) return [];
    const l = matched('l', i);
    const r = matched('r', i);
    return [{ hz, db: mean(db), l: l.length ? mean(l) : null, r: r.length ? mean(r) : null }];
  });
  const present = (values) => values.filter((x) => x !== null);
  const meanOr = (values, none) => (present(values).length ? mean(present(values)) : none);
  const crests = refs.map((ref) => finite(ref.crestDb)).filter((crest) => crest !== null && crest > 0);
  return {
    name: refs.length === 1 ? nameOf(refs[0]) : averageName(refs.length),
    thirds,
    correlation: meanOr(refs.map((ref) => finite(ref.correlation)), 0),
    lufs: {
      short: meanOr(refs.map((ref) => finite(ref.lufs?.short)), -100),
      integrated: meanOr(refs.map((ref) => finite(ref.lufs?.integrated)), -100),
    },
    // Carried so that the mastered note can be made against the average too.
    crestDb: crests.length ? mean(crests) : null,
    bus: false,
  };
}

// Where the mix leaves the span of every reference, third by third.
function outsideRanges(mix, refs) {
  const own = thirdsOf(mix).db;
  const offsets = refs.map((ref) => offsetOf(mix, ref));
  const ranges = [];
  let open = null;
  for (const i of DISTANCE) {
    const matched = refs.flatMap((ref, k) => (thirdsOf(ref).db[i] === null ? [] : [thirdsOf(ref).db[i] + offsets[k]]));
    let side = null;
    let excess = 0;
    if (own[i] !== null && matched.length) {
      const low = Math.min(...matched) - 1;
      const high = Math.max(...matched) + 1;
      if (own[i] > high) [side, excess] = ['above', own[i] - high];
      else if (own[i] < low) [side, excess] = ['below', own[i] - low];
    }
    if (side && open && open.side === side && open.hi === i - 1) {
      open.hi = i;
      open.excesses.push(excess);
    } else if (side) {
      open = { side, lo: i, hi: i, excesses: [excess] };
      ranges.push(open);
    } else {
      open = null;
    }
  }
  return ranges.map((range) => {
    const from = frequencyText(CENTRES[range.lo]);
    const to = frequencyText(CENTRES[range.hi]);
    const by = round1(mean(range.excesses));
    return { from, to, by_db: by, verdict: corridorText.outside(from, to, Math.abs(by), range.side === 'above') };
  }).sort((a, b) => Math.abs(b.by_db) - Math.abs(a.by_db));
}

export function corridor(mix, refs) {
  const list = Array.isArray(refs) ? refs : [];
  const references = list.map((ref) => ({ name: nameOf(ref), distance_db: movesToward(mix, ref).distance_db }))
    .sort((a, b) => a.distance_db - b.distance_db);
  const outside = outsideRanges(mix, list);
  const summary = [];
  const [closest] = references;
  const furthest = references.at(-1);
  if (references.length === 1) summary.push(corridorText.closest(closest.name, closest.distance_db));
  if (references.length > 1) summary.push(corridorText.closestOfSeveral(closest.name, closest.distance_db, furthest.name, furthest.distance_db));
  summary.push(...outside.slice(0, 4).map((range) => range.verdict));
  const mastered = masteredNote(mix, list);
  if (mastered) summary.push(mastered);
  return { references, closest: closest?.name ?? null, outside, summary };
}
