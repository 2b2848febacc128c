import { describe, expect, it } from 'vitest';
import {
  audible, bandLevels, frequencyText, isChildOf, leaves, panPosition, positionName, powerSum, thirdsOf,
} from './readings.js';
import { reading } from './fixtureReading.js';

describe('frequency text', () => {
  it.each([[63, '63 Hz'], [31.5, '32 Hz'], [999, '999 Hz'], [1000, '1 kHz'], [2500, '2.5 kHz'], [9900, '9.9 kHz'],
    [10000, '10 kHz'], [12500, '13 kHz'], [16000, '16 kHz']])('%s Hz reads %s', (hz, text) => {
    expect(frequencyText(hz)).toBe(text);
  });
});

describe('pan position names', () => {
  it.each([[-0.61, 'hard left'], [-0.6, 'left'], [-0.26, 'left'], [-0.25, 'left of centre'], [-0.09, 'left of centre'],
    [-0.08, 'centre'], [0.08, 'centre'], [0.09, 'right of centre'], [0.25, 'right of centre'], [0.26, 'right'],
    [0.6, 'right'], [0.61, 'hard right']])('%s is %s', (pos, name) => {
    expect(positionName(pos)).toBe(name);
  });

  it('reads the position from the left and right amplitudes, centre when both are silent', () => {
    const part = reading('Pad', { 250: [-20, 0.4] });
    expect(panPosition(part, thirdsOf(part).db.indexOf(-20))).toBeCloseTo(0.4, 6);
    const silent = { name: 'x', thirds: [{ hz: 250, db: -140 }] };
    expect(panPosition(silent, 11)).toBe(0);
  });
});

describe('child names and leaves', () => {
  it.each([['Drums Kick', true], ['Drums-Kick', true], ['Drums_Kick', true], ['Drums:Kick', true], ['Drums - Kick', true],
    ['Drumset', false], ['Drums', false], ['drums - Kick', false]])('%s is a child of Drums: %s', (name, child) => {
    expect(isChildOf(name, 'Drums')).toBe(child);
  });

  it('keeps the readings that are nobody\'s parent', () => {
    const names = leaves(['Drums', 'Drums - Kick', 'Drums - Kick:Sub', 'Bass'].map((name) => ({ name }))).map((r) => r.name);
    expect(names).toEqual(['Drums - Kick:Sub', 'Bass']);
  });
});

describe('odd readings', () => {
  it('counts missing, non-numeric and unknown thirds as absent, and a reading without thirds as silent', () => {
    const odd = { name: 'Odd', thirds: [{ hz: 250, db: 'loud' }, { hz: 250.4, db: -20, l: null, r: -20 }, { hz: 40000, db: -10 }, null] };
    const { db, l } = thirdsOf(odd);
    expect(db.filter((x) => x !== null)).toEqual([-20]);
    expect(l[11]).toBeNull();
    expect(audible(odd)).toBe(true);
    expect(audible({ name: 'Empty' })).toBe(false);
    expect(bandLevels({ name: 'Empty' })['low-mid']).toBe(-140);
    expect(powerSum([])).toBe(-140);
  });

  it('sums the band levels as powers, the lower edge inclusive', () => {
    const levels = bandLevels(reading('Bass', { 63: -20, 80: -20, 400: -10 }));
    expect(levels['kick-bass']).toBeCloseTo(-20 + 10 * Math.log10(2), 3);
    expect(levels.mid).toBeCloseTo(-10, 3);
    expect(levels['low-mid']).toBeLessThan(-90);
  });
});
