import { describe, expect, it } from 'vitest';
import { roleIndex, roleScore } from './roles.js';
import { setupOf } from './setups.js';

describe('roleIndex', () => {
  it.each([
    ['an LFO rate named with freq loses cutoff to the filter', ['LFO 1 Freq', 'Filter Cutoff'], 'cutoff', 1],
    ['a filter-numbered res beats a bare reso', ['Reso', 'Filter 1 Res'], 'resonance', 1],
    ['CC 11 is expression', ['CC 11'], 'expression', 0],
    ['CC 11 is not dynamics: the number ends at a word boundary', ['CC 11'], 'dynamics', -1],
    ['CC 1 is dynamics', ['CC 11', 'CC 1'], 'dynamics', 1],
    ['Macro 1 is the macro', ['Volume', 'Macro 1'], 'macro', 1],
    ['a filter word, then frequency', ['Osc Freq', 'VCF1: Frequency'], 'cutoff', 1],
    ['the wavetable position beats a bare position', ['Position', 'Osc A WT Pos'], 'wavetable', 1],
    ['a whole-name attack beats attack anywhere, the amp envelope beats both', ['Attack Curve', 'Attack', 'Amp Env Attack'], 'attack', 2],
    ['the first of equal scores wins', ['Cutoff', 'Cut-off'], 'cutoff', 0],
    ['no match', ['Volume', 'Pan'], 'cutoff', -1],
    ['an unknown role', ['Cutoff'], 'brightness', -1],
  ])('%s', (_, names, role, want) => {
    expect(roleIndex(names, role)).toBe(want);
  });

  it('takes 3 off a cutoff or resonance that names another control', () => {
    expect(roleScore('Filter Cutoff', 'cutoff')).toBe(5);
    expect(roleScore('Filter Cutoff Key Track', 'cutoff')).toBe(2);
    expect(roleScore('Osc Detune', 'detune')).toBe(5); // only the filter roles lose
  });
});

describe('known synth setups', () => {
  it.each([
    ['Serum 2 (x64)', 'Serum 2'],
    ['Serum', 'Serum'],
    ['TAL-U-NO-LX juno', 'JUNO'],
    ['Operator', null],
  ])('%s', (name, synth) => {
    expect(setupOf(name)?.synth ?? null).toBe(synth);
  });
});
