// node bench/mixAnalysis.mjs: the mix analysis at the sizes the Assistant's
// tools meet: a mix check over 24 analyser readings, a song pass of 3,000 bus
// samples judged by section, and a corridor against five references.
import { measure, report } from './measure.mjs';
import { CENTRES, BANDS } from '../src/assistant/mix/readings.js';
import { reading } from '../src/assistant/mix/fixtureReading.js';
import { mixCheck } from '../src/assistant/mix/mixCheck.js';
import { judgeSections } from '../src/assistant/mix/sections.js';
import { corridor } from '../src/assistant/mix/references.js';
import { xorshift32 } from '../src/music/noteHelpers.js';

const random = xorshift32(48);
const between = (lo, hi) => lo + (hi - lo) * random();

// A part with a level in every third, a place in the field and per-band dynamics.
function part(name, options = {}) {
  const centre = between(2, 28);
  const pan = between(-0.6, 0.6);
  const thirds = Object.fromEntries(CENTRES.map((hz, i) => [hz, [-20 - 2.5 * Math.abs(i - centre) + between(-3, 3), pan]]));
  const dynamics = BANDS.map(({ name: band }) => ({ name: band, midDb: between(-50, -15), sideDb: between(-60, -25), correlation: between(-0.3, 1), transientDb: between(2, 14) }));
  return reading(name, thirds, { dynamics, crestDb: between(6, 18), correlation: between(0, 1), faderDb: between(-12, 0), ...options });
}

const groups = ['Drums', 'Synths', 'Vocals'];
const readings = Array.from({ length: 23 }, (_, i) => part(i < 9 ? `${groups[i % 3]} - ${i}` : `Part ${i}`));
readings.push(part('Master', { bus: true, truePeakDb: 0.2, crestDb: 5 }));

const samples = Array.from({ length: 3000 }, (_, i) => ({
  bar: 1 + Math.floor(i / 15),
  lufsMomentary: between(-16, -8),
  lufsShort: between(-14, -9),
  crestDb: between(6, 10),
  correlation: between(0.3, 0.9),
  bands: Object.fromEntries(BANDS.map(({ name }) => [name, between(-40, -15)])),
  parts: Object.fromEntries(Array.from({ length: 12 }, (_, k) => [`Part ${k}`, between(-40, -10)])),
}));
const sections = Array.from({ length: 8 }, (_, k) => ({ name: k % 2 ? `Drop ${k}` : `Build ${k}`, from: 1 + 25 * k, to: 25 * (k + 1) }));

const master = readings.at(-1);
const references = Array.from({ length: 5 }, (_, k) => part(`Reference ${k}`, { bus: true }));

console.log(`${readings.length} readings, ${samples.length} samples in ${sections.length} sections, ${references.length} references`);
report('mixCheck over 24 readings', measure(() => mixCheck(readings, { heroes: ['Part 12'] })));
report('judgeSections over 3,000 samples', measure(() => judgeSections(samples, sections, 4)));
report('corridor against five references', measure(() => corridor(master, references)));
