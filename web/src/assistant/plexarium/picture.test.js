import { describe, expect, it } from 'vitest';
import { CENTRES } from '../mix/readings.js';
import { mixPicture, pictureChange, sameCollision } from './picture.js';

// A live file whose thirds all read db, but those given.
const file = (instance, db, options = {}) => ({
  instance,
  meters: { crestDb: 9, correlation: 0.8, lufs: { momentary: -14, short: options.short ?? -14, integrated: -15 }, maxTruePeakDb: -1 },
  thirds: CENTRES.map((hz) => ({ hz, db: options.at?.[hz] ?? db, l: options.at?.[hz] ?? db, r: options.at?.[hz] ?? db })),
});

describe('mixPicture and pictureChange', () => {
  it('pictures the bus and the parts, with defaults for what the bus does not say', () => {
    const picture = mixPicture([file('Bass', -30), { instance: 'Master', thirds: [] }], undefined, []);
    expect(picture.bus).toMatchObject({ name: 'Master', lufs_short: -70, true_peak: -70, correlation: 1, crest: 0 });
    expect(Object.keys(picture.parts)).toEqual(['Bass']);
    expect(picture.parts.Bass.lufs_short).toBe(-14);
    expect(Array.isArray(picture.issues)).toBe(true);
  });

  it('says the level change apart from the tone change, with the loudness note', () => {
    const before = mixPicture([file('Pad', -30), file('Master', -20, { short: -12 })]);
    const louder = mixPicture([file('Pad', -28), file('Master', -18, { short: -10, at: { 250: -22 } })]);
    const change = pictureChange(before, louder);
    expect(change.bus.loudness_db).toBe(2);
    expect(change.bus.bands_matched_db).toEqual({ 'low-mid': expect.any(Number) });
    expect(change.bus.bands_matched_db['low-mid']).toBeLessThan(-0.3);
    expect(change.bus.now).toEqual({ lufs_short: -10, true_peak: -1 });
    expect(change.bus.loudness_note).toBe('The move made the mix 2 LU louder, and louder reads as better at first. Judge it by bands_matched_db (the tone with the level taken out); to hear it fairly, trim its fader by -2 dB and A/B.');
    expect(change.parts).toEqual({});

    const quieter = pictureChange(before, mixPicture([file('Pad', -31, { short: -15 }), file('Master', -21, { short: -13 })]));
    expect(quieter.bus.bands_matched_db).toEqual({});
    expect(quieter.bus.loudness_note).toBe('The move made the mix 1 LU quieter, and quieter reads as worse at first. Judge it by bands_matched_db (the tone with the level taken out): nothing changes there, so the move is mostly level; to hear it fairly, trim its fader by 1 dB and A/B.');
    expect(quieter.parts).toEqual({ Pad: { loudness_db: -1 } });
    expect(pictureChange(before, mixPicture([file('Pad', -30), file('Master', -20, { short: -12.4 })])).bus.loudness_note).toBeUndefined();
  });

  it('lists the issues gone, new and now', () => {
    const change = pictureChange({ issues: ['a', 'b'], parts: {} }, { issues: ['b', 'c', 'd'], parts: {} });
    expect(change).toEqual({ parts: {}, issues_gone: ['a'], issues_new: ['c', 'd'], issues_now: 3 });
  });

  it.each([
    [{ who: ['Pad', 'Keys'], lo_hz: 200, hi_hz: 400 }, { who: ['Keys', 'Pad'], lo_hz: 350, hi_hz: 600 }, true],
    [{ who: ['Pad', 'Keys'], lo_hz: 200, hi_hz: 400 }, { who: ['Pad', 'Keys'], lo_hz: 401, hi_hz: 600 }, false],
    [{ who: ['Pad', 'Keys'], lo_hz: 200, hi_hz: 400 }, { who: ['Pad', 'Bass'], lo_hz: 200, hi_hz: 400 }, false],
  ])('same collision: %j and %j: %s', (a, b, same) => {
    expect(sameCollision(a, b)).toBe(same);
  });
});
