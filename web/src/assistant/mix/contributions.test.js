import { describe, expect, it } from 'vitest';
import { partContributions } from './contributions.js';
import { reading } from './fixtureReading.js';

// A bus with one third in each of the sub, kick-bass, low-mid and mid bands.
const bus = (sub, kickBass, lowMid, mid) => reading('Master', { 40: sub, 80: kickBass, 250: lowMid, 1000: mid }, { bus: true });
const FULL = bus(-20, -16, -18, -15);

describe('what a part adds to the bus', () => {
  it.each([
    ['cancels in the sub', bus(-18, -16, -18, -15), { adds: [], cancels: ['sub'] },
      'Kick takes 2 dB out of the sub: it is out of phase with what it joins there. A parallel path that skips a filter or delay the dry path has, a flipped polarity or a layer fighting its twin; route it through the same stem, flip it or high-pass it.'],
    ['cancels in two bands', bus(-16, -14.4, -18, -15), { adds: [], cancels: ['sub', 'kick-bass'] },
      'Kick takes 4 dB out of the sub (and kick-bass): it is out of phase with what it joins there. A parallel path that skips a filter or delay the dry path has, a flipped polarity or a layer fighting its twin; route it through the same stem, flip it or high-pass it.'],
    ['adds nothing', bus(-20.5, -15.2, -19.4, -15), { adds: [], cancels: [] },
      'Kick adds nothing the bus can measure here (under 1.5 dB anywhere): masked, too quiet, or not playing in this section.'],
    ['carries the low mids', bus(-20, -20, -22.5, -15.5), { adds: ['kick-bass', 'low-mid'], cancels: [] },
      'Kick carries the kick-bass, low-mid (most in the low-mid, +4.5 dB). It is a big share of the low-mids: if the mix is muddy, start here.'],
    ['carries the kick-bass', bus(-20, -26, -20.5, -15), { adds: ['kick-bass', 'low-mid'], cancels: [] },
      'Kick carries the kick-bass, low-mid (most in the kick-bass, +10 dB).'],
  ])('%s', (_, without, bands, verdict) => {
    const [answer] = partContributions(FULL, [{ part: 'Kick', bus: without }]);
    expect(answer).toMatchObject({ part: 'Kick', ...bands, verdict });
  });

  it('reports the changes per band to one decimal', () => {
    const [answer] = partContributions(FULL, [{ part: 'Bass', bus: bus(-20, -20.04, -18, -15) }]);
    expect(answer.regions).toEqual({ sub: 0, 'kick-bass': 4, 'low-mid': 0, mid: 0, presence: 0, highs: 0, air: 0 });
  });

  it('takes the thresholds from a number or a per-band map, never under 1.5 dB', () => {
    const without = [{ part: 'Sub', bus: bus(-22, -18, -18, -15) }];
    expect(partContributions(FULL, without, 1.1)[0].verdict).toBe('Sub adds nothing the bus can measure here (under 2.2 dB anywhere): masked, too quiet, or not playing in this section.');
    expect(partContributions(FULL, without, { sub: 1.2, 'kick-bass': 0.2 })[0].adds).toEqual(['kick-bass']);
    expect(partContributions(FULL, without, { sub: 0.4 })[0].adds).toEqual(['sub', 'kick-bass']);
    expect(partContributions(FULL, without, Number.NaN)[0].adds).toEqual(['sub', 'kick-bass']);
  });
});
