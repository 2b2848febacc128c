// Two or more parts holding the same third in the same place of the stereo
// field, with a fix chosen from how their sounds move in time.
import {
  CENTRES, PRESENT_DB, bandOf, centresIn, characterOf, dynamicsOf, edgeHigh, edgeLow, finite,
  frequencyText, holdsEnergy, leaves, level, mean, nameOf, panPosition, audibleParts, peakOf,
  positionName, round1, thirdsOf,
} from './readings.js';
import { clashText, fixText } from './checkTexts.js';

const RANGE = centresIn(40, 16000);

// The runs of a third's parts that sit together, each a candidate collision.
function candidatesAt(i, list, peaks) {
  const db = (reading) => thirdsOf(reading).db[i];
  const holding = leaves(list.filter((reading) => holdsEnergy(db(reading)) && db(reading) >= peaks.get(reading) - 15));
  if (holding.length < 2) return [];
  const loudest = Math.max(...holding.map(db));
  const near = holding.filter((reading) => db(reading) >= loudest - 6)
    .map((reading) => ({ name: nameOf(reading), db: db(reading), pos: panPosition(reading, i) }))
    .sort((a, b) => a.pos - b.pos);
  if (near.length < 2) return [];
  const runs = [[near[0]]];
  for (let k = 1; k < near.length; k += 1) {
    if (near[k].pos - near[k - 1].pos < 0.35) runs.at(-1).push(near[k]);
    else runs.push([near[k]]);
  }
  return runs.filter((run) => run.length >= 2).map((run) => {
    const levels = run.map((p) => p.db);
    return {
      who: run.map((p) => p.name).sort(),
      pos: mean(run.map((p) => p.pos)),
      spread: Math.max(...levels) - Math.min(...levels),
    };
  });
}

function characterAt(reading, hz) {
  const band = bandOf(hz);
  const entry = band && dynamicsOf(reading).find((b) => b.name === band.name);
  const mid = level(entry?.midDb);
  const transient = finite(entry?.transientDb);
  return mid !== null && mid > PRESENT_DB && transient !== null ? characterOf(transient) : null;
}

function fixByCharacter(first, second, range) {
  const [a, b] = [first, second].map((p) => ({ ...p, character: characterAt(p.reading, p.hz) }));
  if (!a.character || !b.character) return null;
  const characters = { [a.name]: a.character, [b.name]: b.character };
  const hero = [a, b].find((p) => p.reading.hero);
  const short = [a, b].find((p) => p.character === 'short');
  const sustained = [a, b].find((p) => p.character === 'sustained');
  if (short && sustained) {
    const heroText = hero && hero !== short ? fixText.duckHero(hero.name, short.name) : '';
    return { fix: 'duck', advice: fixText.duck(short.name, sustained.name, range) + heroText, characters };
  }
  const lead = hero ?? a;
  const other = lead === a ? b : a;
  if (a.character === 'short' && b.character === 'short') {
    return { fix: 'timing', advice: fixText.timing(range, lead.name, other.name), characters };
  }
  const heroText = hero ? fixText.mirrorHero(hero.name) : '';
  return { fix: 'mirror_eq', advice: fixText.mirror(range, lead.name, other.name) + heroText, characters };
}

function generalAdvice(who, loHz, hiHz) {
  const names = who.slice(0, 2).join(' and ');
  const lo = frequencyText(loHz);
  const hi = frequencyText(hiHz);
  const centre = Math.sqrt(loHz * hiHz);
  if (centre < 130) return clashText.lowEnd(names);
  if (centre < 650) return clashText.mud(names, lo, hi);
  if (centre < 2500) return clashText.mids(names, lo, hi);
  if (centre < 8000) return clashText.presence(names, lo, hi);
  return clashText.air(names, lo, hi);
}

function describe(collision, byName) {
  const loHz = CENTRES[collision.lo];
  const hiHz = CENTRES[collision.hi];
  const heroFirst = (name) => (byName.get(name)?.hero ? 0 : 1);
  const who = [...collision.who].sort((x, y) => heroFirst(x) - heroFirst(y));
  const result = {
    from: frequencyText(loHz),
    to: frequencyText(hiHz),
    lo_hz: Math.round(edgeLow(loHz)),
    hi_hz: Math.round(edgeHigh(hiHz)),
    position: positionName(mean(collision.positions)),
    who,
    severity: round1(collision.severity),
  };
  const hz = Math.sqrt(loHz * hiHz);
  const range = `${frequencyText(result.lo_hz)}-${frequencyText(result.hi_hz)}`;
  const [first, second] = who.map((name) => ({ name, reading: byName.get(name), hz }));
  const chosen = fixByCharacter(first, second, range);
  if (chosen) return { ...result, advice: chosen.advice, fix: chosen.fix, characters: chosen.characters };
  return { ...result, advice: generalAdvice(who, loHz, hiHz) };
}

export function findCollisions(readings) {
  const list = audibleParts(readings);
  if (list.length < 2) return [];
  const peaks = new Map(list.map((reading) => [reading, peakOf(reading)]));
  const byName = new Map(list.map((reading) => [nameOf(reading), reading]));
  const joined = [];
  const latest = new Map();
  for (const i of RANGE) {
    for (const candidate of candidatesAt(i, list, peaks)) {
      const key = candidate.who.join('\u0000');
      const weight = candidate.who.length * (1 - candidate.spread / 12);
      const open = latest.get(key);
      if (open && open.hi === i - 1) {
        open.hi = i;
        open.positions.push(candidate.pos);
        open.severity += weight;
      } else {
        const collision = { lo: i, hi: i, who: candidate.who, positions: [candidate.pos], severity: weight };
        joined.push(collision);
        latest.set(key, collision);
      }
    }
  }
  return joined.sort((a, b) => b.severity - a.severity).map((collision) => describe(collision, byName));
}
