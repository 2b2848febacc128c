// EQ Eight's bands as a request plans them, its parameter names and the
// names that mark a mid/side EQ.
export const BAND_TYPES = Object.freeze({
  high_pass_48: 0, high_pass: 1, low_shelf: 2, bell: 3, notch: 4, high_shelf: 5, low_pass: 6, low_pass_48: 7,
});
const GAINED = new Set(['bell', 'low_shelf', 'high_shelf']);

export const hasGain = (type) => GAINED.has(type);
const isHighPass = (type) => type === 'high_pass' || type === 'high_pass_48';
const isLowPass = (type) => type === 'low_pass' || type === 'low_pass_48';

// [{band, type, ...request}] in request order. taken: bands in use already.
export function planBands(bands, taken = new Set()) {
  const used = new Set(taken);
  return bands.map((request) => {
    const type = request.type ?? 'bell';
    if (!Object.hasOwn(BAND_TYPES, type)) throw new Error(`Unknown band type ${type}`);
    let band;
    if (isHighPass(type) && !used.has(1)) band = 1;
    else if (isLowPass(type) && !used.has(8)) band = 8;
    else band = [2, 3, 4, 5, 6, 7].find((n) => !used.has(n));
    if (band === undefined) throw new Error('EQ Eight has eight bands; this asks for more');
    used.add(band);
    return { ...request, type, band };
  });
}

// A band's Q: EQ Eight lists it as Resonance; a Q name is taken where a device has one.
export function bandQName(parameterNames, band, suffix) {
  const q = `${band} Q ${suffix}`;
  return parameterNames.includes(q) ? q : `${band} Resonance ${suffix}`;
}

const MS = /(?<![a-z])(?:m(?:\s*[-/]\s*|\s*)s|mid(?:\s*[-/]\s*|\s*)side)(?![a-z])/i;

// "EQ Eight M-S", "Mid / Side EQ", "ms bus": a name that says mid/side.
export const looksMidSide = (name) => MS.test(String(name ?? ''));
