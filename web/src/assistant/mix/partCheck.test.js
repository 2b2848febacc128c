import { describe, expect, it } from 'vitest';
import { checkPart, depthOf, widthOf } from './partCheck.js';
import { flat, reading } from './fixtureReading.js';

const NEIGHBOURS = flat([100, 125, 160, 630, 800, 1000], -30);
// Low mids `excess` over their neighbours, loudest at 250 Hz.
const lowMids = (excess) => ({ ...NEIGHBOURS, ...flat([200, 315, 500], -30 + excess), 250: -29.5 + excess, 400: -30.5 + excess });

describe('mud', () => {
  it.each([
    [4.1, 'Muddy: the low mids sit 4.1 dB over their neighbours, most at 250 Hz. Solo that band in Plexarium to hear it, then a 2-3 dB bell cut there (Q about 1.5), or a high-pass if the part needs no low end.'],
    [2.1, 'A little full around 250 Hz (+2.1 dB); fine alone, watch it when other parts stack there.'],
    [1.9, 'Clear in the low mids.'],
  ])('excess %s', (excess, verdict) => {
    expect(checkPart(reading('Pad', lowMids(excess))).mud).toEqual({ excessDb: excess, at: '250 Hz', verdict });
  });

  it('has nothing to judge without a low-mid third', () => {
    expect(checkPart({ name: 'Hat', thirds: [{ hz: 8000, db: -20, l: -20, r: -20 }] }).mud).toBeNull();
  });
});

describe('harshness', () => {
  const forward = { ...flat([630, 800, 1000, 1250], -25), ...flat([2500, 3150, 4000, 5000, 6300], -20) };
  const harsh = (crest, level) => ({ crest3k: crest, crest7k: crest - 4, level3k: level, level7k: level - 10 });
  it.each([
    ['spiky', forward, harsh(12.34, -30), 'Upper mids spike in the attacks (crest 12.3 dB, 5 dB over the mids): tame the transients (a fast compressor or a transient shaper), not an EQ cut.'],
    ['steady', forward, harsh(8, -30), 'Upper mids are steady and forward (5 dB over the mids): tonal harshness, a bell cut around 3-5 kHz or a dynamic EQ.'],
    ['quiet', forward, harsh(12, -61), null],
    ['not forward', flat([630, 800, 1000, 1250, 2500, 3150, 4000, 5000, 6300], -25), harsh(12, -30), null],
    ['without harsh data', forward, undefined, null],
  ])('%s', (_, thirds, data, verdict) => {
    expect(checkPart(reading('Vocal', thirds, { harsh: data })).harsh?.verdict ?? null).toBe(verdict);
  });
});

describe('phase', () => {
  const lufs = (momentary) => ({ momentary, short: -20, integrated: -20 });
  it.each([
    [-0.5, lufs(-20), 'Out of phase: L and R cancel in mono. Check polarity, a stereo widener or a mis-aligned double.', false],
    [0.1, lufs(-20), 'Very wide: it will thin out in mono. Narrow it or keep it off the centre parts.', false],
    [0.5, lufs(-20), 'Mono-safe.', false],
    [-0.5, lufs(-30.4), 'Read between phrases (momentary 10 dB under short-term): that is the tails, reverb and ping-pong echoes, not the part. Read it again while it plays before changing anything.', true],
    [0.5, lufs(-30), 'Mono-safe.', false],
    [0.1, lufs(-26), 'Very wide: it will thin out in mono. Narrow it or keep it off the centre parts.', false],
  ])('correlation %s, lufs %j', (correlation, loudness, verdict, between) => {
    const { phase } = checkPart(reading('Pad', { 1000: -20 }, { correlation, lufs: loudness }));
    expect(phase).toEqual({ correlation, verdict, between_phrases: between });
  });

  it('is left out without a correlation', () => {
    expect(checkPart(reading('Pad', { 1000: -20 }, { correlation: null })).phase).toBeNull();
  });
});

describe('low width', () => {
  it.each([
    [0.26, 'The low end is off-centre or wide: mono it below about 120 Hz (Utility Bass Mono) so it hits the same in every system.'],
    [-0.24, 'Low end centred.'],
  ])('pan %s', (pan, verdict) => {
    expect(checkPart(reading('Bass', { 50: [-20, pan], 63: [-20, pan], 150: [-20, 0.9] })).lowWidth).toEqual({ spread: Math.abs(pan), verdict });
  });

  it('is null without low thirds holding energy', () => {
    expect(checkPart(reading('Hat', { 8000: -20, 63: -75 })).lowWidth).toBeNull();
  });
});

describe('depth', () => {
  // One centred third at 1 kHz: brightness 0.398, width 1, air 0, so the crest sets the score.
  const dull = (crestDb) => reading('Pad', { 1000: -20 }, { crestDb });
  // Bright, airy and 36 % wide: brightness 1, air 1, width 0.4.
  const bright = (crestDb) => reading('Lead', { 1000: [-20, 0.36], 8000: [-20, 0.36] }, { crestDb });
  it.each([
    ['dull', 0.37, 'back', dull(6.985)],
    ['dull', 0.39, 'middle', dull(7.945)],
    ['bright', 0.61, 'middle', bright(6.48)],
    ['bright', 0.63, 'front', bright(7.44)],
  ])('%s part, score %s: %s', (_, score, place, part) => {
    expect(depthOf(part)).toMatchObject({ score, place });
  });

  it('names its cues and carries both moves', () => {
    const depth = depthOf(bright(12));
    expect(depth.cues).toEqual([
      { cue: 'brightness', value: '4.5 kHz', score: 1 },
      { cue: 'attack', value: '12 dB crest', score: 0.5 },
      { cue: 'width', value: '36%', score: 0.4 },
      { cue: 'air', value: '-3 dB above 6 kHz', score: 1 },
    ]);
    expect(Object.keys(depth.move)).toEqual(['back', 'front']);
    expect(depth.move.back).toMatch(/^Push it back: high-cut around 6-9 kHz/);
  });

  it('reads a part with no power at all at the bottom of each scale', () => {
    expect(depthOf({ name: 'Empty', thirds: [] })).toMatchObject({ score: 0.25, place: 'back' });
    expect(depthOf({ name: 'Empty' }).cues.map((c) => c.value)).toEqual(['0 Hz', '0 dB crest', '0%', '-100 dB above 6 kHz']);
  });
});

describe('width per band', () => {
  const band = (name, midDb, sideDb, correlation = 0.9) => ({ name, midDb, sideDb, correlation, transientDb: 7 });
  it.each([
    ['low not mono', [band('sub', -20, -26.4), band('kick-bass', -18, -28), band('mid', -20, -40)],
      ['Not mono in the low end: the side is only 6 dB under the mid in the sub and kick-bass. Mono it below about 100-120 Hz (Utility Bass Mono) and keep the width above, where it can be heard: a fully mono bass loses its upper width too.']],
    ['side over mid in one band', [band('kick-bass', -20, -40), band('mid', -20, -19)],
      ['Side at or over mid in the mid: that band thins out in mono (up to 3.5 dB). Narrow it there (a mid/side EQ, less widener) and check in mono.']],
    ['side over mid in two bands, one out of phase', [band('mid', -20, -20), band('highs', -22, -20, -0.45)], [
      'Side at or over mid in the mid, highs: those bands thin out in mono (up to 4.1 dB). Narrow it there (a mid/side EQ, less widener) and check in mono.',
      'Out of phase in the highs (correlation -0.45): it cancels there in mono. A widener, a mis-aligned double or a flipped side.']],
    ['quiet and far-down bands left out', [band('sub', -85, -80), band('air', -55, -48), band('mid', -20, -35)], []],
  ])('from dynamics: %s', (_, dynamics, verdicts) => {
    expect(widthOf(reading('Pad', { 1000: -20 }, { dynamics })).verdicts).toEqual(verdicts);
  });

  it('reads the bands from the thirds\' side levels without dynamics', () => {
    const width = widthOf(reading('Pad', { 800: [-20, 0, -18], 1000: [-20, 0, -18], 63: [-20, 0, -60] }));
    expect(width.bands).toEqual([
      { band: 'kick-bass', side_minus_mid_db: -40, mono_loss_db: 0 },
      { band: 'mid', side_minus_mid_db: 2, mono_loss_db: 4.1 },
    ]);
    expect(width.verdicts).toEqual(['Side at or over mid in the mid: that band thins out in mono (up to 4.1 dB). Narrow it there (a mid/side EQ, less widener) and check in mono.']);
  });

  it('is left out without dynamics or side levels', () => {
    expect(widthOf(reading('Pad', { 1000: -20 }))).toBeNull();
    expect(checkPart(reading('Pad', { 1000: -20 }))).not.toHaveProperty('width');
  });
});

describe('transient character and energy under 30 Hz', () => {
  it('names each loud band short, mixed or sustained', () => {
    const dynamics = [
      { name: 'kick-bass', midDb: -10, sideDb: -40, transientDb: 10 },
      { name: 'low-mid', midDb: -20, sideDb: -40, transientDb: 5 },
      { name: 'mid', midDb: -30, sideDb: -40, transientDb: 7.5 },
      { name: 'highs', midDb: -35, sideDb: -60, transientDb: 20 },
    ];
    expect(checkPart(reading('Kick', { 63: -10 }, { dynamics })).character).toEqual({ 'kick-bass': 'short', 'low-mid': 'sustained', mid: 'mixed' });
  });

  it.each([
    [-2.98, { excessDb: -3, verdict: 'Energy under 30 Hz about as strong as 40-63 Hz (-3 dB): little of it is heard and it eats the limiter. A gentle high-pass at 20-25 Hz, 12 dB/oct on a kick or bass (steeper cuts smear the transient), and check the sub\'s tuning and distortion first.' }],
    [2, { excessDb: 2, verdict: expect.stringContaining('(+2 dB)') }],
    [-3.05, undefined],
  ])('25 Hz at %s dB against 50 Hz', (excess, infrasonic) => {
    expect(checkPart(reading('Sub', { 25: -20 + excess, 50: -20 })).infrasonic).toEqual(infrasonic);
  });

  it('reports no infrasonic energy when either side is too quiet', () => {
    expect(checkPart(reading('Sub', { 25: -72, 50: -72, 1000: -20 }))).not.toHaveProperty('infrasonic');
  });
});

describe('silent parts', () => {
  it('has null checks for a reading without energy or without thirds', () => {
    const silent = { name: 'Gone', silent: true, mud: null, harsh: null, phase: null, lowWidth: null, depth: null };
    expect(checkPart(reading('Gone', flat([63, 250, 1000], -140)))).toEqual(silent);
    expect(checkPart({ name: 'Gone', thirds: 'none' })).toEqual(silent);
  });
});
