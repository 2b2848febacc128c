import { describe, expect, it } from 'vitest';
import { xorshift32 } from '../music/noteHelpers.js';
import { anotherTake, hasAnotherTake } from './anotherTake.js';
import { arpModes, defaultSettings } from './generatorOptions.js';

describe('Another take', () => {
  it('rolls the arp over its choices, never 1/4 or 1/32, with 1/16 twice as likely', () => {
    const draw = xorshift32(42);
    const rates = new Map();
    const modes = new Set();
    for (let i = 0; i < 3000; i += 1) {
      const { arp } = anotherTake('arp', defaultSettings, draw);
      rates.set(arp.rate, (rates.get(arp.rate) ?? 0) + 1);
      modes.add(arp.mode);
      expect([0, 1, 2]).toContain(arp.octaves);
      expect([0.5, 0.65, 0.8, 0.95]).toContain(arp.gate);
      expect([0.15, 0.3, 0.45]).toContain(arp.accent);
      expect(Number.isInteger(arp.seed) && arp.seed >= 1 && arp.seed <= 9999).toBe(true);
    }
    expect([...rates.keys()].sort()).toEqual([1 / 6, 0.25, 1 / 3, 0.5].sort());
    expect(rates.get(0.25) / rates.get(0.5)).toBeGreaterThan(1.6);
    expect(modes.size).toBe(arpModes.length);
    // The edges of the random source stay in range.
    expect(anotherTake('arp', defaultSettings, () => 0.9999999).arp).toMatchObject({ rate: 1 / 6, octaves: 2, seed: 9999 });
    expect(anotherTake('arp', defaultSettings, () => 0).arp).toMatchObject({ mode: 'up', rate: 0.5, octaves: 0, seed: 1 });
  });

  it.each([
    ['lead', 'lines'], ['bass', 'lines'], ['ornament', 'ornament'], ['hats', 'drums'], ['fill', 'drums'], ['break', 'drums'],
  ])('on %s adds one to the %s seed and changes nothing else', (kind, group) => {
    const next = anotherTake(kind, defaultSettings);
    expect(next[group].seed).toBe(defaultSettings[group].seed + 1);
    expect({ ...next, [group]: null }).toEqual({ ...defaultSettings, [group]: null });
  });

  it('has no take for Riser and Smooth', () => {
    expect([hasAnotherTake('riser'), hasAnotherTake('smooth'), hasAnotherTake('fill')]).toEqual([false, false, true]);
  });
});
