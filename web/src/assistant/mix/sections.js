// A song judged section by section from the bus readings taken while it played:
// what enters and leaves, stretches where nothing changes, drops that do not
// land, and the loudness shape of the whole.
import { BANDS, dbOfPower, finite, level, mean, power, round1, round2 } from './readings.js';
import { sectionText } from './referenceTexts.js';

const DROP = /drop|chorus|hook/i;
const HEARD_DB = -60;

// A table of levels as powers, keeping the finite entries.
function powers(values) {
  const table = new Map();
  if (!values || typeof values !== 'object') return table;
  for (const name of Object.keys(values)) {
    const db = level(values[name]);
    if (db !== null) table.set(name, power(db));
  }
  return table;
}

// A sample as the judgement reads it, its levels as powers (each sample is
// averaged twice: in its section and in its block); null when it has no bar or
// no loudness.
function sampleOf(raw) {
  const bar = finite(raw?.bar);
  const short = level(raw?.lufsShort);
  if (bar === null || short === null || short <= -70) return null;
  const momentary = level(raw.lufsMomentary);
  return {
    bar,
    short: power(short),
    momentary: momentary === null ? null : power(momentary),
    crest: finite(raw.crestDb),
    correlation: finite(raw.correlation),
    bands: powers(raw.bands),
    parts: powers(raw.parts),
  };
}

const present = (values) => values.filter((x) => x !== null && x !== undefined);

function addTo(table, name, p) {
  const entry = table.get(name);
  if (entry) {
    entry.sum += p;
    entry.count += 1;
  } else table.set(name, { sum: p, count: 1 });
}
const meanOf = ({ sum, count }) => dbOfPower(sum / count);

// Loudness, bands and parts of some samples, each averaged as powers.
function summarise(samples) {
  let short = 0;
  const bands = new Map();
  const parts = new Map();
  for (const sample of samples) {
    short += sample.short;
    for (const [name, p] of sample.bands) addTo(bands, name, p);
    for (const [name, p] of sample.parts) addTo(parts, name, p);
  }
  return {
    lufs: dbOfPower(short / samples.length),
    bands: Object.fromEntries(BANDS.map(({ name }) => [name, bands.has(name) ? meanOf(bands.get(name)) : -140])),
    parts: new Map([...parts].map(([name, entry]) => [name, meanOf(entry)])),
  };
}

function differ(a, b) {
  if (Math.abs(a.lufs - b.lufs) >= 1.5) return true;
  const bandMoves = BANDS.some(({ name }) => (a.bands[name] > -70 || b.bands[name] > -70) && Math.abs(a.bands[name] - b.bands[name]) >= 1.5);
  if (bandMoves) return true;
  const names = new Set([...a.parts.keys(), ...b.parts.keys()]);
  return [...names].some((name) => {
    const x = a.parts.get(name) ?? -140;
    const y = b.parts.get(name) ?? -140;
    return (x > HEARD_DB || y > HEARD_DB) && Math.abs(x - y) >= 3;
  });
}

// The runs of `block`-bar blocks that do not move from their first block and
// last at least two blocks, as "first-last" bar texts.
function staticRuns(samples, from, to, block) {
  const blocks = [];
  // Blocks past the last sample would be empty: a wide section costs nothing.
  const last = Math.min(to, Math.max(...samples.map((s) => s.bar)));
  for (let start = from; start <= last; start += block) {
    const end = Math.min(to, start + block - 1);
    const own = samples.filter((s) => s.bar >= start && s.bar < start + block && s.bar <= to);
    blocks.push(own.length ? { start, end, ...summarise(own) } : null);
  }
  const runs = [];
  let first = 0;
  for (let j = 1; j <= blocks.length; j += 1) {
    if (j < blocks.length && blocks[j] && blocks[first] && !differ(blocks[first], blocks[j])) continue;
    if (blocks[first] && blocks[j - 1].end - blocks[first].start + 1 >= 2 * block) runs.push(`${blocks[first].start}-${blocks[j - 1].end}`);
    first = j;
  }
  return runs;
}

function dropFindings(section, prev, samples) {
  const findings = [];
  const rise = section.lufs - prev.lufs;
  if (rise < 1) findings.push(sectionText.flatDrop(section.name, round1(rise), prev.name, round1(section.lufs), round1(prev.lufs)));
  const before = present(samples.filter((s) => s.bar >= section.from - 1 && s.bar < section.from).map((s) => s.momentary));
  if (before.length && dbOfPower(before.reduce((a, b) => a + b, 0) / before.length) > prev.lufs - 1) findings.push(sectionText.noDip(section.name, prev.name));
  const gain = section.bands.sub - prev.bands.sub;
  if (gain < 2 && section.bands.sub > -60) findings.push(sectionText.littleSub(section.name, prev.name, round1(gain)));
  return findings;
}

export function judgeSections(samples, sections, block = 4) {
  const size = finite(block) !== null && block >= 1 ? Math.round(block) : 4;
  const heard = present((Array.isArray(samples) ? samples : []).map(sampleOf));
  const judged = [];
  const findings = [];
  for (const raw of Array.isArray(sections) ? sections : []) {
    const from = finite(raw?.from);
    const to = finite(raw?.to);
    if (from === null || to === null) continue;
    const own = heard.filter((s) => s.bar >= from && s.bar <= to);
    if (!own.length) continue;
    const name = String(raw.name ?? '');
    const summary = summarise(own);
    const parts = [...summary.parts].filter(([, db]) => db > HEARD_DB).map(([part]) => part);
    const section = { name, from, lufs: summary.lufs, bands: summary.bands, parts };
    const momentary = present(own.map((s) => s.momentary)).map(dbOfPower);
    const record = {
      name,
      bars: `${from}-${to}`,
      lufs: round1(summary.lufs),
      loudest_momentary: momentary.length ? round1(Math.max(...momentary)) : null,
      crest_db: round1(mean(present(own.map((s) => s.crest)))),
      correlation: round2(mean(present(own.map((s) => s.correlation)))),
      bands: Object.fromEntries(Object.entries(summary.bands).map(([band, db]) => [band, round1(db)])),
    };
    const prev = judged.at(-1)?.section;
    if (prev) {
      record.enters = parts.filter((part) => !prev.parts.includes(part));
      record.leaves = prev.parts.filter((part) => !parts.includes(part));
    }
    const runs = staticRuns(own, from, to, size);
    if (runs.length) {
      record.static = runs;
      findings.push(sectionText.static(name, runs));
    }
    if (prev && DROP.test(name)) findings.push(...dropFindings(section, prev, heard));
    judged.push({ section, record });
  }
  if (judged.length >= 2) {
    const byLoudness = [...judged].sort((a, b) => b.section.lufs - a.section.lufs);
    const loudest = byLoudness[0].section;
    const quietest = byLoudness.at(-1).section;
    const span = loudest.lufs - quietest.lufs;
    findings.unshift(span < 3
      ? sectionText.noShape(round1(span), loudest.name, quietest.name)
      : sectionText.shape(quietest.name, round1(quietest.lufs), loudest.name, round1(loudest.lufs), round1(span)));
  }
  return { sections: judged.map((j) => j.record), findings };
}
