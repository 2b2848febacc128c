// What one reading says about its own part: mud, harshness, phase, width,
// depth, transient character and energy under 30 Hz.
import {
  BANDS, CENTRES, LOW_BANDS, PRESENT_DB, amplitude, audible, centresBelow, centresIn, characterOf,
  clamp01, dbOfPower, dynamicsOf, finite, frequencyText, holdsEnergy, level, levelsAt, mean, meanAt,
  nameOf, panPosition, power, powerSum, round0, round1, round2, signed, thirdsOf,
} from './readings.js';
import {
  depthCueText, depthMove, harshText, infrasonicText, lowWidthText, mudText, phaseText, widthText,
} from './checkTexts.js';

const at = (...hz) => hz.map((h) => CENTRES.indexOf(h));
const LOW_MIDS = at(200, 250, 315, 400, 500);
const BELOW_MUD = at(100, 125, 160);
const ABOVE_MUD = at(630, 800, 1000);
const FORWARD = centresIn(2500, 6300);
const MIDS = centresIn(630, 1250);
const LOW_WIDTH = centresBelow(40, 150);
const WIDTH_RANGE = centresIn(60, 16000);
const INFRA = centresBelow(0, 30);
const INFRA_REF = centresIn(40, 63);

function mudOf(reading) {
  const { db } = thirdsOf(reading);
  const held = LOW_MIDS.filter((i) => db[i] !== null);
  // Without a low-mid third there is nothing to call muddy, nor a place to name.
  if (!held.length) return null;
  const excess = meanAt(reading, LOW_MIDS) - mean([meanAt(reading, BELOW_MUD), meanAt(reading, ABOVE_MUD)]);
  const loudest = held.reduce((best, i) => (db[i] > db[best] ? i : best));
  const excessDb = round1(excess);
  const where = frequencyText(CENTRES[loudest]);
  let verdict = mudText.clear;
  if (excessDb > 4) verdict = mudText.muddy(excessDb, where);
  else if (excessDb > 2) verdict = mudText.full(excessDb, where);
  return { excessDb, at: where, verdict };
}

function harshOf(reading) {
  const h = reading.harsh;
  if (!h || typeof h !== 'object') return null;
  const crests = [finite(h.crest3k), finite(h.crest7k)].filter((x) => x !== null);
  const levels = [finite(h.level3k), finite(h.level7k)].filter((x) => x !== null);
  if (!crests.length || !levels.length) return null;
  // Both ranges must be there: a mean of none is 0 and would read as a lift.
  if (!levelsAt(reading, FORWARD).length || !levelsAt(reading, MIDS).length) return null;
  const crest = Math.max(...crests);
  const forward = meanAt(reading, FORWARD) - meanAt(reading, MIDS);
  if (!(forward > 2 && Math.max(...levels) > -60)) return null;
  const crestDb = round1(crest);
  const forwardDb = round1(forward);
  const verdict = crest > 10 ? harshText.spiky(crestDb, forwardDb) : harshText.steady(forwardDb);
  return { crestDb, forwardDb, verdict };
}

function phaseOf(reading) {
  const correlation = finite(reading.correlation);
  if (correlation === null) return null;
  const momentary = finite(reading.lufs?.momentary);
  const short = finite(reading.lufs?.short);
  const between = momentary !== null && short !== null && momentary < short - 6;
  let verdict = phaseText.monoSafe;
  if (between && correlation < 0.2) verdict = phaseText.betweenPhrases(round0(short - momentary));
  else if (correlation < -0.2) verdict = phaseText.outOfPhase;
  else if (correlation < 0.2) verdict = phaseText.veryWide;
  return { correlation: round2(correlation), verdict, between_phrases: between && correlation < 0.2 };
}

function lowWidthOf(reading) {
  const { db } = thirdsOf(reading);
  const held = LOW_WIDTH.filter((i) => holdsEnergy(db[i]));
  if (!held.length) return null;
  const spread = mean(held.map((i) => Math.abs(panPosition(reading, i))));
  return { spread: round2(spread), verdict: spread > 0.25 ? lowWidthText.wide : lowWidthText.centred };
}

// Back, middle or front, from brightness, attack, width and air.
export function depthOf(reading) {
  const { db, l, r } = thirdsOf(reading);
  let total = 0;
  let weighted = 0;
  let high = 0;
  db.forEach((d, i) => {
    if (d === null) return;
    const p = power(d);
    total += p;
    weighted += CENTRES[i] * p;
    if (CENTRES[i] >= 6300) high += p;
  });
  const centroid = total > 0 ? weighted / total : 0;
  const air = total > 0 ? 10 * Math.log10(high / total + 1e-12) : -100;
  const crest = finite(reading.crestDb) ?? 0;
  let sides = 0;
  let both = 0;
  for (const i of WIDTH_RANGE) {
    const left = l[i] === null ? 0 : amplitude(l[i]);
    const right = r[i] === null ? 0 : amplitude(r[i]);
    sides += Math.abs(right - left);
    both += left + right;
  }
  const width = both > 0 ? sides / both : 0;
  const scores = {
    brightness: clamp01(Math.log2(Math.max(centroid, 100) / 400) / Math.log2(10)),
    attack: clamp01((crest - 6) / 12),
    width: clamp01(1 - width / 0.6),
    air: clamp01((air + 30) / 24),
  };
  const score = round2(mean(Object.values(scores)));
  const place = score < 0.38 ? 'back' : score > 0.62 ? 'front' : 'middle';
  const cues = [
    { cue: 'brightness', value: frequencyText(centroid), score: round2(scores.brightness) },
    { cue: 'attack', value: depthCueText.attack(round1(crest)), score: round2(scores.attack) },
    { cue: 'width', value: depthCueText.width(round0(width * 100)), score: round2(scores.width) },
    { cue: 'air', value: depthCueText.air(round0(air)), score: round2(scores.air) },
  ];
  return { score, place, cues, move: depthMove };
}

// Mid and side per band: from the per-band dynamics, else from the thirds' side levels.
function widthBands(reading) {
  const dynamics = dynamicsOf(reading);
  if (dynamics.length) {
    return dynamics.flatMap((band) => {
      const mid = level(band.midDb);
      const side = level(band.sideDb);
      if (mid === null || side === null) return [];
      return [{ band: String(band.name ?? ''), mid, side, correlation: finite(band.correlation) }];
    });
  }
  const { db, s } = thirdsOf(reading);
  if (!s.some((x) => x !== null)) return [];
  return BANDS.map((band) => {
    const indexes = centresBelow(band.lo, band.hi);
    const mid = powerSum(indexes.map((i) => db[i]).filter((x) => x !== null));
    const side = powerSum(indexes.map((i) => s[i]).filter((x) => x !== null));
    return { band: band.name, mid, side, correlation: null };
  });
}

export function widthOf(reading) {
  const all = widthBands(reading);
  const both = (b) => dbOfPower(power(b.mid) + power(b.side));
  const strongest = Math.max(...all.map(both));
  const kept = all.filter((b) => b.mid > PRESENT_DB && both(b) >= strongest - 24);
  if (!kept.length) return null;
  const bands = kept.map((b) => ({
    band: b.band,
    side_minus_mid_db: round1(b.side - b.mid),
    ...(b.correlation === null ? {} : { correlation: round2(b.correlation) }),
    mono_loss_db: round1(10 * Math.log10((power(b.mid) + power(b.side)) / Math.max(power(b.mid), 1e-14))),
  }));
  const verdicts = [];
  const low = kept.filter((b) => LOW_BANDS.includes(b.band) && b.side - b.mid > -12);
  if (low.length) {
    const largest = Math.max(...low.map((b) => b.side - b.mid));
    verdicts.push(widthText.lowNotMono(round0(Math.abs(largest)), low.map((b) => b.band)));
  }
  const over = bands.filter((b, k) => !LOW_BANDS.includes(b.band) && kept[k].side >= kept[k].mid);
  if (over.length) verdicts.push(widthText.sideOverMid(over.map((b) => b.band), Math.max(...over.map((b) => b.mono_loss_db))));
  const flipped = kept.filter((b) => b.correlation !== null && b.correlation < -0.2);
  if (flipped.length) verdicts.push(widthText.outOfPhase(flipped.map((b) => b.band), round2(Math.min(...flipped.map((b) => b.correlation)))));
  return { bands, verdicts };
}

function characterFrom(reading) {
  const bands = dynamicsOf(reading).filter((b) => level(b.midDb) !== null);
  if (!bands.length) return null;
  const loudest = Math.max(...bands.map((b) => level(b.midDb)));
  const character = {};
  for (const b of bands) {
    const mid = level(b.midDb);
    const transient = finite(b.transientDb);
    if (mid > PRESENT_DB && mid >= loudest - 24 && transient !== null) character[String(b.name ?? '')] = characterOf(transient);
  }
  return Object.keys(character).length ? character : null;
}

function infrasonicOf(reading) {
  const below = powerSum(levelsAt(reading, INFRA));
  const ref = powerSum(levelsAt(reading, INFRA_REF));
  if (below < -70 || ref < -70) return null;
  const excess = below - ref;
  if (excess < -3) return null;
  const excessDb = round1(excess);
  return { excessDb, verdict: infrasonicText(signed(excessDb)) };
}

export function checkPart(reading) {
  const name = nameOf(reading);
  if (!audible(reading)) return { name, silent: true, mud: null, harsh: null, phase: null, lowWidth: null, depth: null };
  const result = {
    name,
    silent: false,
    mud: mudOf(reading),
    harsh: harshOf(reading),
    phase: phaseOf(reading),
    lowWidth: lowWidthOf(reading),
    depth: depthOf(reading),
  };
  const width = widthOf(reading);
  const character = characterFrom(reading);
  const infrasonic = infrasonicOf(reading);
  if (width) result.width = width;
  if (character) result.character = character;
  if (infrasonic) result.infrasonic = infrasonic;
  return result;
}
