import { describe, expect, it } from 'vitest';
import { compareReadings, corridor, masteredNote, movesToward, referenceAverage } from './references.js';
import { CENTRES } from './readings.js';
import { reading } from './fixtureReading.js';

// A full spectrum falling 1 dB a third, `shift` dB louder, with some thirds moved.
const curve = (shift = 0, moved = {}) => Object.fromEntries(CENTRES.map((hz, i) => [hz, -20 - i + shift + (moved[hz] ?? 0)]));
const lift = (centres, db) => Object.fromEntries(centres.map((hz) => [hz, db]));
const LOW = [31.5, 40, 50, 63, 80];
const PRESENCE = [2500, 3150, 4000, 5000, 6300];
const ref = (options) => reading('Ref', curve(), { lufs: { momentary: -14, short: -14, integrated: -14 }, ...options });
const mixOf = (shift, moved, options) => reading('Mix', curve(shift, moved), { lufs: { momentary: -14, short: -14, integrated: -14 }, ...options });
const parts = [reading('Bass', { 50: -10, 63: -12, 4000: -12 }), reading('Vocal', { 63: -30, 4000: -20 })];

describe('moves toward a reference', () => {
  it('sees no difference in a mix 3 dB louder, and says so in a loudness note', () => {
    const answer = movesToward(mixOf(3, {}, { lufs: { short: -11 } }), ref(), parts);
    expect(answer).toEqual({
      distance_db: 0,
      regions: ['low end', 'low mids', 'mids', 'presence', 'air'].map((region) => ({ region, delta_db: 0 })),
      moves: [],
      notes: ['Loudness: the mix runs 3 LU louder short-term than Ref (-11 vs -14 LUFS). Match at the limiter, not the faders, before judging tone.'],
    });
    expect(compareReadings(mixOf(3), ref())).toMatchObject({ offsetDb: 3, summary: [] });
  });

  it.each([
    ['1.6 dB over', 1.6 * 7 / 5, [-1, 'The mix has 1.6 dB more low end than Ref; Bass carries most of it.']],
    ['5 dB under', -7, [2, 'The mix has 5 dB less low end than Ref; a small lift on Bass, which carries most of it (or cut what masks it).']],
    ['1.4 dB over', 1.4 * 7 / 5, null],
  ])('a low end %s', (_, db, move) => {
    const { moves, regions } = movesToward(mixOf(0, lift(LOW, db)), ref(), parts);
    expect(regions[0].delta_db).toBe(Math.round((db * 5) / 7 * 10) / 10);
    expect(moves).toEqual(move ? [{ region: 'low end', track: 'Bass', band: 2, type: 'bell', hz: 70, q: 0.8, step_db: move[0], why: move[1] }] : []);
  });

  it('caps a cut at the largest step and gives the presence to a part that is not a bass, kick or sub', () => {
    const mix = mixOf(0, lift(PRESENCE, 8));
    expect(movesToward(mix, ref(), parts).moves.find((m) => m.region === 'presence')).toEqual({
      region: 'presence', track: 'Vocal', band: 5, type: 'bell', hz: 3783, q: 0.9, step_db: -2.5,
      why: 'The mix has 6 dB more presence than Ref; Vocal carries most of it.',
    });
    const presence = (answer) => answer.moves.find((m) => m.region === 'presence');
    expect(presence(movesToward(mix, ref(), parts, 1.5)).step_db).toBe(-1.5);
    const onlyLow = [reading('Kick', { 4000: -30 }), reading('Sub Bass', { 4000: -25 })];
    expect(presence(movesToward(mix, ref(), onlyLow)).track).toBe('Sub Bass');
    expect(movesToward(mix, ref(), []).moves).toEqual([]);
  });

  it.each([
    ['wider', 0.4, 'Width: the mix is wider than Ref (correlation 0.4 vs 0.6): narrow the widest parts or mono more of the low mids.'],
    ['narrower', 0.8, 'Width: the mix is narrower than Ref (correlation 0.8 vs 0.6): widen pads and effects returns, keep kick, bass and lead centred.'],
    ['about as wide', 0.7, null],
  ])('notes a mix %s than the reference', (_, correlation, note) => {
    expect(movesToward(mixOf(0, {}, { correlation }), ref({ correlation: 0.6 })).notes).toEqual(note ? [note] : []);
  });
});

describe('the mastered note', () => {
  const refs = [ref({ crestDb: 7 }), ref({ crestDb: 8 }), ref({ crestDb: 0 })];
  it.each([
    [12, 'The references are mastered (crest 7.5 dB against the mix\'s 12 dB): put a limiter on the mix while comparing (bypass it after), or the low end and transients read stronger than they will be.'],
    [11.4, null],
    [null, null],
  ])('a mix with crest %s', (crestDb, note) => {
    expect(masteredNote(mixOf(0, {}, { crestDb }), refs)).toBe(note);
  });

  it('says nothing when no reference has a crest', () => {
    expect(masteredNote(mixOf(0, {}, { crestDb: 14 }), [ref({ crestDb: null })])).toBeNull();
  });
});

describe('comparing two readings', () => {
  it('lists the largest level-matched differences first, at most six, and counts a third the reference lacks as level', () => {
    const mine = mixOf(2, { 31.5: 3, 40: -4, 50: 5, 63: 6, 80: -7, 10000: 8, 12500: 10, 16000: 9 });
    const theirs = ref();
    theirs.thirds = theirs.thirds.filter((t) => t.hz !== 12500);
    const { differences, summary, offsetDb } = compareReadings(mine, theirs);
    expect(offsetDb).toBe(2);
    expect(differences.find((d) => d.band === '13 kHz').deltaDb).toBe(0);
    expect(differences.map((d) => d.band)).toHaveLength(28);
    expect(summary).toEqual(['16 kHz: +9 dB against Ref', '10 kHz: +8 dB against Ref', '80 Hz: -7 dB against Ref', '63 Hz: +6 dB against Ref',
      '50 Hz: +5 dB against Ref', '40 Hz: -4 dB against Ref']);
  });
});

describe('the corridor of references', () => {
  it('names the one reference it has', () => {
    expect(corridor(mixOf(1), [ref()])).toMatchObject({ closest: 'Ref', outside: [], summary: ['Closest to Ref (0 dB from it).'] });
  });

  it('ranks several, and finds where the mix leaves all of them', () => {
    const bright = reading('Bright', curve(0, lift([10000, 12500, 16000], 3)), { crestDb: 8 });
    const dark = reading('Dark', curve(-5, lift([10000, 12500, 16000], -1)), { crestDb: 10 });
    const mix = reading('Mix', curve(0, { ...lift([63, 80], -4), ...lift([10000, 12500], 6) }), { crestDb: 14 });
    const refs = [bright, dark, { ...ref(), crestDb: 9 }];
    const answer = corridor(mix, refs);
    expect(answer.references).toEqual([{ name: 'Bright', distance_db: 1.48 }, { name: 'Ref', distance_db: 1.96 }, { name: 'Dark', distance_db: 2.2 }]);
    expect(answer.closest).toBe('Bright');
    expect(answer.outside).toEqual([
      { from: '63 Hz', to: '80 Hz', by_db: -3, verdict: '63 Hz-80 Hz sits 3 dB below every reference.' },
      { from: '10 kHz', to: '13 kHz', by_db: 2, verdict: '10 kHz-13 kHz sits 2 dB above every reference.' },
    ]);
    expect(answer.summary).toEqual([
      'Closest to Bright (1.48 dB from it; furthest from Dark, 2.2 dB).',
      '63 Hz-80 Hz sits 3 dB below every reference.',
      '10 kHz-13 kHz sits 2 dB above every reference.',
      'The references are mastered (crest 9 dB against the mix\'s 14 dB): put a limiter on the mix while comparing (bypass it after), or the low end and transients read stronger than they will be.',
    ]);
  });

  it('has no closest reference without references', () => {
    expect(corridor(mixOf(0), [])).toEqual({ references: [], closest: null, outside: [], summary: [] });
  });
});

describe('the reference average', () => {
  it('level-matches each reference to the mix before averaging, named after one or counting several', () => {
    const quiet = reading('Quiet', curve(-6), { correlation: 0.5, lufs: { short: -20, integrated: -21 } });
    const loud = reading('Loud', curve(0, lift([1000], 4)), { correlation: null, lufs: { short: -8 } });
    const average = referenceAverage(mixOf(0), [quiet, loud]);
    expect(average.name).toBe('the 2 references');
    expect(average.thirds[CENTRES.indexOf(1000)].db).toBeCloseTo(-37 + 4 / 2 - 4 / 20 / 2, 6);
    expect(average.correlation).toBe(0.5);
    expect(average.lufs).toEqual({ short: -14, integrated: -21 });
    expect(referenceAverage(mixOf(0), [quiet]).name).toBe('Quiet');
    expect(referenceAverage(mixOf(0), [{ name: 'Bare', thirds: [] }]).lufs).toEqual({ short: -100, integrated: -100 });
  });
});
