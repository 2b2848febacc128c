// The chain tools' picture of a chain: EQ Eight's bands as read, names
// looked up the way a producer types them, and the nudge that keeps a new
// band off the frequencies its neighbours already use.
export const FILTER_TYPE_NAMES = Object.freeze([
  'low cut 48', 'low cut 12', 'low shelf', 'bell', 'notch', 'high shelf', 'high cut 12', 'high cut 48',
]);
const GAINED = new Set([2, 3, 5]);

export const carriesGain = (type) => GAINED.has(type);

// "1.20 kHz" → 1200, "80.0 Hz" → 80; null when no number reads.
export function hertzOf(display) {
  const text = String(display ?? '').trim().toLowerCase();
  const match = /-?\d+(?:\.\d+)?/.exec(text);
  if (!match) return null;
  const number = Number(match[0]);
  return text.slice(match.index + match[0].length).trim().startsWith('k') ? number * 1000 : number;
}

// The switched-on bands of an EQ Eight's parameter list (get_device_parameters).
export function readBands(parameters) {
  const byName = new Map(parameters.map((p) => [p.name, p]));
  const value = (name) => byName.get(name)?.value;
  const bands = [];
  for (let band = 1; band <= 8; band += 1) {
    if (!(value(`${band} Filter On A`) >= 0.5)) continue;
    const hz = hertzOf(byName.get(`${band} Frequency A`)?.display);
    if (hz === null) continue;
    const type = Math.round(value(`${band} Filter Type A`) ?? 3);
    const q = value(`${band} Resonance A`) ?? value(`${band} Q A`) ?? 0.71;
    bands.push({ band, type, hz, gain: value(`${band} Gain A`) ?? 0, q });
  }
  return bands;
}

export const bandLine = ({ band, type, hz, gain }) => `${band}: ${FILTER_TYPE_NAMES[type] ?? 'bell'} ${Math.round(hz)} Hz`
  + (carriesGain(type) ? ` ${gain.toFixed(1)} dB` : '');

// Exact name first, else the same name ignoring case.
export function byName(items, name) {
  const wanted = String(name ?? '').trim();
  return items.find((item) => item.name === wanted)
    ?? items.find((item) => String(item.name).toLowerCase() === wanted.toLowerCase());
}

const TRIES = [0, 0.04, -0.04, 0.08, -0.08, 0.12, -0.12, 0.16, -0.16];

// f moved to the first try at least 3 % from every frequency in use, to 0.1 Hz.
export function nudge(hz, inUse) {
  const clear = (candidate) => inUse.every((used) => Math.abs(candidate - used) >= 0.03 * used);
  const found = TRIES.map((d) => hz * (1 + d)).find(clear);
  return found === undefined ? hz : Math.round(found * 10) / 10;
}
