import { describe, expect, it } from 'vitest';
import { bassCentres, leadCentres, noteRates, sourceLength } from './generators/index.js';
import { liveScaleId, liveScaleName, liveScaleNames, scaleOfLiveName } from './liveScales.js';
import { beatsPerBar } from './meter.js';
import { scales } from './scales.js';

describe('beats per bar', () => {
  it.each([
    [4, 4, 4], [3, 4, 3], [6, 8, 3], [7, 8, 3.5], [5, 4, 5], [12, 8, 6], [2, 2, 4], [0, 4, 4], [undefined, undefined, 4], [3, 0, 3],
  ])('%s/%s holds %s quarter notes', (num, den, beats) => {
    expect(beatsPerBar(num, den)).toBe(beats);
  });
});

describe("Live's scale names both ways", () => {
  it('names every page scale and reads each name back as the same scale', () => {
    for (const s of scales) {
      expect(liveScaleNames).toHaveProperty(s.id);
      expect(scaleOfLiveName(liveScaleName(s.id))).toBe(s);
    }
  });

  it.each([
    ['Harmonic Minor', 'harmonicMinor'], ['minor pentatonic', 'minorPentatonic'], ['Whole-Tone', 'wholeTone'],
    ['  Dorian ', 'dorian'], ['', ''], [null, ''],
  ])('reads %o as the id %o', (name, id) => {
    expect(liveScaleId(name)).toBe(id);
  });

  it('takes a scale it does not know as major', () => {
    expect(scaleOfLiveName('Hungarian Minor').id).toBe('major');
    expect(liveScaleName('wholeTone')).toBe('Major');
  });
});

describe('shared generator settings', () => {
  it('centres registers and names rates as the Generate tab offers them', () => {
    expect(leadCentres).toEqual({ low: 60, mid: 72, high: 84 });
    expect(bassCentres).toEqual({ sub: 34, low: 41, mid: 50 });
    expect(noteRates['1/16T']).toBeCloseTo(1 / 6);
  });

  const chord = (end) => [{ pitch: 60, start: 0, duration: end, velocity: 96, mute: false }];
  it.each([
    ['a 4-bar clip whose last note ends early', { notes: chord(15.92), length: 16 }, 4, 16],
    ['a clip shorter than a bar', { notes: chord(1), length: 2 }, 4, 4],
    ['a 7/8 clip of one bar', { notes: chord(3), length: 3.5 }, 3.5, 3.5],
    ['notes without a known length', { notes: chord(5.5) }, 4, 5.5],
    ['a length that is no number', { notes: chord(2), length: Number.NaN }, 4, 4],
    ['no clip', null, 3, 3],
  ])('a source of %s lasts its own length, at least a bar', (_, clip, bpb, length) => {
    expect(sourceLength(clip, bpb)).toBe(length);
  });
});
