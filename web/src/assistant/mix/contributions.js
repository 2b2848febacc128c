// What each part adds to the bus: the bus's bands with and without it.
import { BANDS, bandLevels, finite, round1 } from './readings.js';
import { contributionText } from './referenceTexts.js';

// The smallest change a band must show to count: twice the repeat spread
// measured there, never under 1.5 dB.
function thresholdsOf(threshold) {
  const spread = (band) => finite(typeof threshold === 'object' && threshold !== null ? threshold[band] : threshold) ?? 0.7;
  return Object.fromEntries(BANDS.map(({ name }) => [name, Math.max(1.5, 2 * spread(name))]));
}

function verdictOf(part, gains, adds, cancels, smallest) {
  if (cancels.length) {
    const [worst, ...others] = [...cancels].sort((a, b) => gains[a] - gains[b]);
    return contributionText.cancels(part, round1(Math.abs(gains[worst])), worst, others);
  }
  if (!adds.length) return contributionText.nothing(part, round1(smallest));
  const most = adds.reduce((best, band) => (gains[band] > gains[best] ? band : best));
  const carries = contributionText.carries(part, adds, most, round1(gains[most]));
  return gains['low-mid'] >= 3 ? carries + contributionText.lowMids : carries;
}

export function partContributions(full, without, threshold = 0.7) {
  const thresholds = thresholdsOf(threshold);
  const smallest = Math.min(...Object.values(thresholds));
  const fullLevels = bandLevels(full);
  return (Array.isArray(without) ? without : []).map(({ part, bus }) => {
    const name = String(part ?? '');
    const levels = bandLevels(bus);
    const gains = Object.fromEntries(BANDS.map(({ name: band }) => [band, fullLevels[band] - levels[band]]));
    const adds = BANDS.map((b) => b.name).filter((band) => gains[band] >= thresholds[band]);
    const cancels = BANDS.map((b) => b.name).filter((band) => gains[band] <= -thresholds[band]);
    const regions = Object.fromEntries(Object.entries(gains).map(([band, gain]) => [band, round1(gain)]));
    return { part: name, regions, adds, cancels, verdict: verdictOf(name, gains, adds, cancels, smallest) };
  });
}
