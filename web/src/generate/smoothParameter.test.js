import { describe, expect, it } from 'vitest';
import { envelopeParameters } from '../liveOps/deviceReads.js';
import { chooseParameter, displayValues, sliderText } from './smoothParameter.js';

const p = (name) => ({ name, min: 0, max: 1 });

describe("Smooth's parameter", () => {
  it('keeps only the continuous, enabled parameters that are not the on switch', () => {
    expect(envelopeParameters([
      { name: 'Device On', min: 0, max: 1, quantized: false, enabled: true },
      { name: 'Filter Type', min: 0, max: 3, quantized: true, enabled: true },
      { name: 'Drive', min: 0, max: 24, quantized: false, enabled: false },
      { name: 'Frequency', min: 0, max: 1 },
      { name: 'Filter Freq', min: 20, max: 135, quantized: false, enabled: true },
      'junk',
    ])).toEqual([{ name: 'Filter Freq', min: 20, max: 135 }]);
  });

  it.each([
    ['the chosen one while listed', [p('Resonance'), p('Frequency')], 'Frequency', 'Frequency'],
    ['Filter Freq over an earlier parameter', [p('Resonance'), p('Filter Freq')], 'Frequency', 'Filter Freq'],
    ['a cutoff in any case', [p('Drive'), p('LP CUTOFF')], 'Frequency', 'LP CUTOFF'],
    ['else the first', [p('Drive'), p('Dry/Wet')], 'Frequency', 'Drive'],
    ['the typed name when nothing is listed', [], 'My Knob', 'My Knob'],
  ])('is %s', (_, list, current, chosen) => {
    expect(chooseParameter(list, current)).toBe(chosen);
  });

  it("labels the sliders with Live's texts for 21 values, else percentages", () => {
    expect(displayValues({ min: 20, max: 120 }).filter((_, i) => i % 5 === 0)).toEqual([20, 45, 70, 95, 120]);
    const texts = Array.from({ length: 21 }, (_, i) => `${i} Hz`);
    expect([sliderText(0.2, texts), sliderText(0.83, texts), sliderText(0.83, null), sliderText(0.2, [])]).toEqual(['4 Hz', '17 Hz', '83%', '20%']);
  });
});
