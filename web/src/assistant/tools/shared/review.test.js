import { describe, expect, it } from 'vitest';
import { gridPlace, reviewDrums, swing16 } from './drumReview.js';
import { bandQName, looksMidSide, planBands } from './eqPlan.js';
import { reviewClip } from './review.js';

const n = (pitch, start, duration = 2, velocity = 100) => ({ pitch, start, duration, velocity });
const chord = (pitches, start, duration = 2) => pitches.map((p) => n(p, start, duration));

describe('the review of a melodic clip', () => {
  it('names a chord every half bar, once per change, and rests, single notes and clusters', () => {
    const notes = [...chord([57, 60, 64], 0, 4), n(62, 4, 2), ...chord([60, 61], 8)];
    const review = reviewClip(notes, 12);
    expect(review.chords).toEqual([
      { beat: 0, chord: 'Am', pitches: [57, 60, 64] },
      { beat: 4, chord: 'D', pitches: [62] },
      { beat: 6, chord: 'rest', pitches: [] },
      { beat: 8, chord: 'cluster', pitches: [60, 61] },
      { beat: 10, chord: 'rest', pitches: [] },
    ]);
    expect(review).toMatchObject({ notes: 6, length: 12, bars: 3, range: { low: 57, high: 64 }, velocity: { min: 100, max: 100, flat: true }, densityPerBar: 2 });
  });

  it.each([
    ['a minor start', [...chord([57, 60, 64], 0), ...chord([53, 57, 60], 2), ...chord([48, 52, 55], 4), ...chord([55, 59, 62], 6)], 'C major / A minor (A minor more likely: it starts on Am)'],
    ['a major start', [...chord([48, 52, 55], 0), ...chord([55, 59, 62], 2), ...chord([57, 60, 64], 4), ...chord([53, 57, 60], 6)], 'C major / A minor (C major more likely: it starts on C)'],
    ['a start on neither', [...chord([53, 57, 60], 0), ...chord([55, 59, 62], 2), ...chord([48, 52, 55], 4)], 'C major / A minor'],
    ['a sharp tonic that is not the start', [...chord([49, 53, 56], 0), ...chord([54, 58, 61], 2), ...chord([56, 60, 63], 4), n(51, 6), n(53, 6.5), n(49, 7)], 'C# major / A# minor (C# major more likely: it starts on C#)'],
  ])('reads the key of %s', (_, notes, key) => {
    expect(reviewClip(notes, 8).key).toBe(key);
  });

  it('has no key, range or velocity for too few notes, and no density for no length', () => {
    expect(reviewClip([n(60, 0), n(64, 1)], 4)).toMatchObject({ key: null, densityPerBar: 2 });
    expect(reviewClip([], 0)).toEqual({ notes: 0, length: 0, bars: 0, densityPerBar: 0, key: null, range: null, velocity: null, chords: [] });
  });

  it('reads a bar of 3 beats in halves of 1.5', () => {
    expect(reviewClip([...chord([57, 60, 64], 0, 1.5), ...chord([53, 57, 60], 1.5, 1.5)], 3, 3).chords.map((c) => [c.beat, c.chord])).toEqual([[0, 'Am'], [1.5, 'F']]);
  });
});

describe('the review of a drum clip', () => {
  it.each([
    [0, 'on the beat'], [2.019, 'on the beat'], [0.5, 'offbeat 8ths'], [1.515, 'offbeat 8ths'], [0.25, '16ths'],
    [0.785, '16ths'], [0.33, 'between the grid'], [0.9, 'between the grid'],
  ])('a hit at %d is %s', (start, place) => expect(gridPlace(start)).toBe(place));

  it.each([
    [[0.25, 0.75, 1.25], 0], [[0.3, 0.8, 0.5], 20], [[0.2, 0.75], -10], [[0, 0.5], 0],
  ])('swing16 of %j is %d', (starts, want) => expect(swing16(starts.map((s) => n(42, s)))).toBe(want));

  it('lists pads by hits, with their places, and the pitches the kit lacks', () => {
    const notes = [n(36, 0, 0.25, 110), n(42, 0.5, 0.25, 70), n(42, 1.5, 0.25, 80), n(42, 2.25, 0.25, 80), n(36, 2, 0.25, 110), n(42, 3.5, 0.25, 70), n(99, 1)];
    const review = reviewDrums(notes, 4, new Map([[36, '808 Kick'], [42, 'HH Closed']]));
    expect(review.pads).toEqual([
      { pad: 'HH Closed', note: 42, hits: 4, where: ['offbeat 8ths', '16ths'], velocity: { min: 70, max: 80, flat: false } },
      { pad: '808 Kick', note: 36, hits: 2, where: ['on the beat'], velocity: { min: 110, max: 110, flat: true } },
      { pad: 'note 99 (no pad)', note: 99, hits: 1, where: ['on the beat'], velocity: { min: 100, max: 100, flat: true } },
    ]);
    expect(review).toMatchObject({ notes: 7, bars: 1, densityPerBar: 7, swing16: 0, unmapped: [99] });
    const bare = reviewDrums([n(36, 0)], 4, new Map());
    expect(bare.pads[0].pad).toBe('note 36');
    expect(bare.unmapped).toBeUndefined();
  });
});

describe("EQ Eight's band plan", () => {
  const bands = (plan) => plan.map((b) => b.band);
  it.each([
    ['two high-passes take 1, then 2', [{ type: 'high_pass' }, { type: 'high_pass_48' }], [1, 2]],
    ['low-passes take 8, then the next free', [{ type: 'low_pass_48' }, { type: 'low_pass' }, {}], [8, 2, 3]],
    ['bells fill 2 to 7 in order', [{}, { type: 'notch' }, { type: 'high_shelf' }, { type: 'high_pass' }], [2, 3, 4, 1]],
  ])('%s', (_, request, want) => expect(bands(planBands(request))).toEqual(want));

  it('counts the bands in use as taken', () => {
    expect(bands(planBands([{ type: 'high_pass' }, {}], new Set([1, 2, 3])))).toEqual([4, 5]);
  });

  it.each([
    [Array.from({ length: 9 }, () => ({})), 'EQ Eight has eight bands; this asks for more'],
    [[{}, {}, {}, {}, {}, {}, {}], 'EQ Eight has eight bands; this asks for more'],
    [[{ type: 'peak' }], 'Unknown band type peak'],
  ])('refuses %#', (request, message) => expect(() => planBands(request)).toThrow(message));

  it("names a band's Q as the device lists it", () => {
    expect(bandQName(['3 Resonance A', '3 Gain A'], 3, 'A')).toBe('3 Resonance A');
    expect(bandQName(['3 Q B'], 3, 'B')).toBe('3 Q B');
  });

  it.each([
    ['EQ Eight M-S', true], ['EQ Eight M-S.adv', true], ['Mid/Side EQ', true], ['mid side', true], ['M / S bus', true],
    ['ms', true], ['MidSide', true], ['EQ Eight', false], ['Drums', false], ['Mids', false], ['M-Side', false], ['Sims', false],
  ])('%j looks mid/side: %s', (name, want) => expect(looksMidSide(name)).toBe(want));
});
