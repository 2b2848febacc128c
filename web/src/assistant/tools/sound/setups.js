// Known synths and the controls to expose with Live's Configure: advice for
// the producer, matched on the instrument's name (first match wins).
const setup = (test, synth, add) => Object.freeze({ test, synth, add: Object.freeze(add) });
const begins = (prefix) => (name) => name.startsWith(prefix);

export const SYNTH_SETUPS = Object.freeze([
  setup(begins('serum 2'), 'Serum 2', ['Osc A wavetable position', 'Osc B wavetable position', 'Filter 1 Freq (the cutoff)', 'Filter 1 resonance', 'Filter 1 Drive', 'Osc A unison detune', 'LFO 1 Rate', 'MACRO 1-4']),
  setup(begins('serum'), 'Serum', ['A WTPos', 'B WTPos', 'Fil Cutoff', 'Fil Reso', 'Fil Driv', 'A UniDet', 'A Warp', 'Macro 1-4']),
  setup(begins('diva'), 'Diva', ['VCF1: Frequency', 'VCF1: Resonance', 'VCF1: FreqModDepth', 'LFO1: Rate', 'OSC: Tune2 (detune)', 'OSC: Shape1']),
  setup(begins('vital'), 'Vital', ['Oscillator 1 Wave Frame', 'Filter 1 Cutoff', 'Filter 1 Resonance', 'Filter 1 Drive', 'Oscillator 1 Unison Detune', 'LFO 1 Frequency', 'Macro Control 1-4']),
  setup(begins('hive'), 'Hive', ['Cutoff (already shown)', 'Resonance', 'Osc 1 Wavetable position', 'Detune', 'LFO 1 Rate', 'Macro 1-8']),
  setup(begins('zebra'), 'Zebra', ['VCF1 Cutoff', 'VCF1 Resonance', 'Osc1 WaveWarp', 'LFO1 Rate', 'XY pads']),
  setup(begins('repro'), 'Repro', ['Cutoff (already shown)', 'Resonance', 'Filter Env Amount', 'Osc B Freq (detune)', 'LFO Rate']),
  setup((name) => name.includes('juno'), 'JUNO', ['VCF FREQ', 'VCF RESONANCE', 'VCF ENV', 'LFO RATE', 'DCO PWM']),
  setup(begins('rumble'), 'Rumble', ['its macros are shown: map them in Rumble to cutoff, drive and wavetable']),
]);

// {synth, add} for an instrument name, or null.
export function setupOf(name) {
  const text = String(name ?? '').trim().toLowerCase();
  const found = SYNTH_SETUPS.find((s) => s.test(text));
  return found ? { synth: found.synth, add: [...found.add] } : null;
}
