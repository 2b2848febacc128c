import { describe, expect, it } from 'vitest';
import { byName, hertzOf, nudge, readBands } from './chainModel.js';

describe('the frequency nudge', () => {
  it.each([
    // 1040 is only 2.97 % from 1010, so the -4 % try wins
    [1000, [1000, 1010], 960],
    [1000, [], 1000],
    [1000, [1000], 1040],
    [100, [100, 104, 96, 108, 92], 112],
    [30, [30], 31.2],
    [1000, [1000, 1040, 960, 1080, 920, 1120, 880, 1160, 840], 1000],
  ])('%s Hz beside %j lands at %s Hz', (hz, inUse, expected) => {
    expect(nudge(hz, inUse)).toBe(expected);
  });
});

describe('EQ bands as read', () => {
  const p = (name, value, display) => ({ name, value, display });
  it('keeps switched-on bands with a readable frequency, kHz included, Q from Resonance, else Q, else 0.71', () => {
    const parameters = [
      p('1 Filter On A', 1), p('1 Filter Type A', 0.6), p('1 Frequency A', 0.2, '40.0 Hz'), p('1 Resonance A', 0.3),
      p('2 Filter On A', 0), p('2 Frequency A', 0.5, '500 Hz'),
      p('3 Filter On A', 1), p('3 Frequency A', 0.6, '1.20 kHz'), p('3 Gain A', -2), p('3 Q A', 2),
      p('4 Filter On A', 1), p('4 Filter Type A', 5), p('4 Frequency A', 0.9, '8.00 kHz'),
      p('5 Filter On A', 1), p('5 Frequency A', 0.9, 'Off'),
    ];
    expect(readBands(parameters)).toEqual([
      { band: 1, type: 1, hz: 40, gain: 0, q: 0.3 },
      { band: 3, type: 3, hz: 1200, gain: -2, q: 2 },
      { band: 4, type: 5, hz: 8000, gain: 0, q: 0.71 },
    ]);
    expect(hertzOf('9.10 kHz')).toBeCloseTo(9100);
  });

  it('looks names up exactly first, then ignoring case', () => {
    const items = [{ name: 'bass' }, { name: 'Bass' }];
    expect(byName(items, 'Bass')).toBe(items[1]);
    expect(byName(items, 'BASS')).toBe(items[0]);
    expect(byName(items, 'Sub')).toBeUndefined();
  });
});
