// Synth controls by role, found from the names a plug-in gives Live. Every
// plug-in names its controls its own way, so each role carries weighted
// patterns; the best-scoring name wins. Patterns are compiled once here.
const FILTER = '(?:filter|filt|fil|vcf|lpf|lp|f1|flt)';
const FILTER_NO_LPF = '(?:filter|filt|fil|vcf|lp|f1|flt)';
const J = '\\W*'; // a joiner: any run of non-word characters, possibly none

const rule = (source, score) => ({ pattern: new RegExp(source, 'i'), score });
const envShapes = (word) => [
  rule(`(?:amp|vca|env${J}\\d?|eg)${J}${word}`, 5),
  rule(`^\\s*${word}\\s*$`, 4),
  rule(word, 1),
];

export const ROLE_PATTERNS = Object.freeze({
  cutoff: [
    rule('cut-?off', 5),
    rule(`${FILTER}${J}\\d?${J}freq(?:uency)?`, 5),
    rule('^\\s*freq(?:uency)?\\s*$', 3),
    rule('\\bfreq(?:uency)?\\b', 1),
  ],
  resonance: [
    rule('reson', 5),
    rule(`${FILTER_NO_LPF}${J}\\d?${J}\\b(?:res|q)\\b`, 5),
    rule('\\b(?:res|reso)\\b', 3),
    rule('emphasis', 4),
  ],
  filter_env: [
    rule(`${FILTER_NO_LPF}.*(?:env|eg).*(?:amt|amount|depth|mod)`, 5),
    rule('(?:env|eg).*(?:filter|vcf|cutoff)', 4),
    rule(`env${J}(?:amt|amount|depth)`, 2),
  ],
  drive: [rule('drive', 4), rule('\\bdriv\\b', 4), rule('saturat', 3), rule('overdrive|distortion', 2)],
  lfo_rate: [rule(`lfo${J}\\d?${J}(?:rate|speed|freq)`, 5)],
  lfo_amount: [rule(`lfo${J}\\d?${J}(?:amt|amount|depth|mod)`, 5)],
  attack: envShapes('attack'),
  release: envShapes('release'),
  // A controller number ends at a word boundary: "CC 11" is not CC 1.
  dynamics: [rule('dynamic', 6), rule('\\bcc\\s*0?1\\b', 5), rule(`mod${J}wheel`, 4)],
  expression: [rule('expression', 6), rule('\\bcc\\s*11\\b', 5), rule('\\bexpr\\b', 4)],
  vibrato: [rule('vibrato', 6), rule('\\bcc\\s*21\\b', 5), rule('\\bvib\\b', 3)],
  mod_wheel: [rule(`mod${J}wheel`, 6), rule('modwheel', 6), rule('\\bcc\\s*0?1\\b', 4)],
  wavetable: [
    rule(`wave\\s*table${J}pos(?:ition)?`, 6),
    rule(`(?:\\bwt|osc${J}\\d?)${J}pos(?:ition)?\\b`, 6),
    rule('wave\\s*frame|frame\\b', 5),
    rule('\\b(?:morph|wavetable)\\b', 3),
    rule('\\bposition\\b', 2),
  ],
  detune: [
    rule('detune', 5),
    rule(`\\buni${J}det`, 5),
    rule(`unison${J}(?:det|spread|amount|amt)`, 5),
    rule('\\bspread\\b', 3),
    rule('\\bdrift\\b', 2),
  ],
  osc_mix: [
    rule(`osc${J}(?:mix|balance|blend)`, 5),
    rule('\\b(?:mix|balance)\\b.*osc', 4),
    rule(`osc${J}\\d${J}(?:gain|level|vol)`, 3),
  ],
  fm: [
    rule('\\bfm\\b', 5),
    rule(`(?:osc|op)${J}\\d?${J}(?:fm|mod${J}(?:amt|amount))`, 4),
    rule(`\\bmod\\b${J}index`, 4),
  ],
  noise: [rule(`noise${J}(?:level|amount|amt|gain|vol)`, 5), rule('\\bnoise\\b', 3)],
  warp: [
    rule(`warp|effect${J}\\d?\\b`, 4),
    rule(`pulse${J}width|\\bpwm?\\b`, 4),
    rule('\\b(?:shape|fold)\\b', 3),
  ],
  fx_mix: [rule(`dry${J}/?${J}wet`, 5), rule('\\bwet\\b', 4), rule('\\bmix\\b', 2)],
  macro: [rule(`^\\s*macro${J}(?:control${J})?0?1\\s*$`, 6), rule('^\\s*macro\\b', 3)],
});

export const ROLES = Object.freeze(Object.keys(ROLE_PATTERNS));

// A filter role named on an LFO, oscillator or key-tracking control is not the filter's own.
const NOT_THE_FILTER = /lfo|osc|detune|fine|key\s*track|velocity|vel\b|pitch|sample\s*rate/i;
const PENALISED = new Set(['cutoff', 'resonance']);

export function roleScore(name, role) {
  const text = String(name ?? '');
  let best = 0;
  for (const { pattern, score } of ROLE_PATTERNS[role] ?? []) if (score > best && pattern.test(text)) best = score;
  if (best > 0 && PENALISED.has(role) && NOT_THE_FILTER.test(text)) best -= 3;
  return best;
}

// The index of the name that best plays the role (the first on a tie), −1 when none does.
export function roleIndex(names, role) {
  let found = -1;
  let top = 0;
  names.forEach((name, at) => {
    const score = roleScore(name, role);
    if (score > top) {
      top = score;
      found = at;
    }
  });
  return found;
}

export const isRole = (text) => Object.hasOwn(ROLE_PATTERNS, text);
