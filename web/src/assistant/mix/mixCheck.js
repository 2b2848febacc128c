// The whole mix at once: parts stacking in the low mids, groups that hold less
// low end than their parts add up to, and the ranked list of issues.
import {
  CENTRES, LOW_BANDS, PRESENT_DB, audible, bandLevels, dynamicsOf, finite, isChildOf, leaves, level,
  levelsAt, mean, nameOf, audibleParts, peakOf, powerSum, round1,
} from './readings.js';
import { checkPart } from './partCheck.js';
import { findCollisions } from './collisions.js';
import {
  ALL_SILENT, BEFORE_FADERS, NOTE_DYNAMICS, busText, cancelText, collisionIssue, depthIssue,
  lowWidthText, phaseText, stackText,
} from './checkTexts.js';

const STACK = [200, 250, 315, 400].map((hz) => CENTRES.indexOf(hz));
const CANCEL_DB = 4;

export function lowMidStack(readings) {
  const stacked = leaves(audibleParts(readings)).filter((reading) => {
    const held = levelsAt(reading, STACK);
    return held.length > 0 && mean(held) >= peakOf(reading) - 8;
  });
  if (stacked.length < 3) return null;
  const tracks = stacked.map(nameOf);
  return { tracks, verdict: stackText(tracks) };
}

function cancelledBand(group, members, band) {
  const groupDb = bandLevels(group)[band];
  const levels = members.map((reading) => ({ reading, db: bandLevels(reading)[band] + (level(reading.faderDb) ?? 0) }))
    .filter((p) => p.db > PRESENT_DB);
  if (levels.length < 2 || !(groupDb > PRESENT_DB)) return null;
  const loudest = Math.max(...levels.map((p) => p.db));
  const kept = levels.filter((p) => p.db >= loudest - 10);
  if (kept.length < 2) return null;
  const deficit = powerSum(levels.map((p) => p.db)) - groupDb;
  if (deficit < CANCEL_DB) return null;
  const names = kept.map((p) => nameOf(p.reading));
  const deficitDb = round1(deficit);
  const unfaded = kept.some((p) => level(p.reading.faderDb) === null);
  return {
    group: nameOf(group),
    parts: names,
    band,
    deficit_db: deficitDb,
    verdict: cancelText(nameOf(group), deficitDb, band, names) + (unfaded ? BEFORE_FADERS : ''),
  };
}

export function cancelling(readings) {
  const heard = readings.filter(audible);
  const members = audibleParts(readings);
  const found = [];
  for (const group of heard) {
    const own = group.bus ? leaves(members) : leaves(members.filter((r) => isChildOf(nameOf(r), nameOf(group))));
    if (own.length < 2) continue;
    for (const band of LOW_BANDS) {
      const cancel = cancelledBand(group, own, band);
      if (cancel) found.push(cancel);
    }
  }
  return found.sort((a, b) => b.deficit_db - a.deficit_db);
}

function partIssues(check) {
  const found = [];
  if (check.mud && check.mud.excessDb > 4) found.push(check.mud.verdict);
  if (check.harsh) found.push(check.harsh.verdict);
  if (check.phase && (check.phase.verdict === phaseText.outOfPhase || check.phase.verdict === phaseText.veryWide)) found.push(check.phase.verdict);
  if (check.width?.verdicts.length) found.push(...check.width.verdicts);
  else if (check.lowWidth?.verdict === lowWidthText.wide) found.push(check.lowWidth.verdict);
  if (check.infrasonic) found.push(check.infrasonic.verdict);
  return found.map((verdict) => `${check.name}: ${verdict}`);
}

function busIssues(bus) {
  const tp = finite(bus.truePeakDb);
  const crest = finite(bus.crestDb);
  const short = finite(bus.lufs?.short) ?? -70;
  return {
    front: tp !== null && tp > 0 ? busText.truePeak(nameOf(bus), round1(tp)) : null,
    end: crest !== null && crest > 0 && crest < 6 && short > -20 ? busText.squashed(nameOf(bus), round1(crest)) : null,
  };
}

const lufsOf = (lufs) => ({ momentary: finite(lufs?.momentary), short: finite(lufs?.short), integrated: finite(lufs?.integrated) });

export function mixCheck(readings, { heroes } = {}) {
  const heroNames = (Array.isArray(heroes) ? heroes : []).filter((h) => typeof h === 'string' && h.trim());
  const heroSet = new Set(heroNames.map((h) => h.toLowerCase()));
  const marked = (Array.isArray(readings) ? readings : []).filter((r) => r && typeof r === 'object')
    .map((r) => ({ ...r, hero: heroSet.has(nameOf(r).toLowerCase()) }));
  const bus = marked.find((r) => r.bus) ?? null;
  const checks = marked.map(checkPart);

  const issues = checks.flatMap((check, k) => (check.silent || marked[k].bus ? [] : partIssues(check)));
  const cancels = cancelling(marked);
  for (const cancel of cancels.slice(0, 3)) issues.unshift(cancel.verdict);
  if (bus && audible(bus)) {
    const { front, end } = busIssues(bus);
    if (front) issues.unshift(front);
    if (end) issues.push(end);
  }
  const stack = lowMidStack(marked);
  if (stack) issues.unshift(stack.verdict);
  const collisions = findCollisions(marked);
  issues.push(...collisions.slice(0, 5).map(collisionIssue));

  const depths = marked.flatMap((r, k) => (!r.bus && checks[k].depth ? [{ name: checks[k].name, place: checks[k].depth.place, score: checks[k].depth.score, hero: r.hero }] : []));
  const front = depths.filter((d) => d.place === 'front' && !d.hero).map((d) => d.name);
  if (front.length > (heroNames.length ? 1 : 2)) issues.push(depthIssue(front, heroNames));

  const result = {
    issues,
    collisions,
    mud_stack: stack,
    depth: depths.map(({ name, place, score }) => ({ name, place, score })).sort((a, b) => b.score - a.score),
    tracks: checks,
  };
  if (cancels.length) result.cancelling = cancels;
  if (heroNames.length) result.heroes = heroNames;
  if (audibleParts(marked).length && !marked.some((r) => dynamicsOf(r).length)) result.note_dynamics = NOTE_DYNAMICS;
  if (bus) result.bus = { name: nameOf(bus), lufs: lufsOf(bus.lufs), truePeakDb: finite(bus.truePeakDb), correlation: finite(bus.correlation) };
  const silent = checks.filter((c) => c.silent).map((c) => c.name);
  if (silent.length && silent.length < checks.length) result.silent = silent;
  if (silent.length === checks.length) result.note = ALL_SILENT;
  return result;
}
