import { describe, expect, it } from 'vitest';
import { expectPlayable, randomChordClip, randomMelody } from '../../testing/randomClips.js';
import { cleanNotes } from '../noteHelpers.js';
import { scaleById } from '../scales.js';
import { gmDrumNotes, matchDrumPads } from './drumKit.js';
import { generateBreak, generateFill, generateHats } from './drums.js';
import { isChordal, repeatNotes, tailNotes, xorshiftDecimal } from './section.js';
import { varySection } from './varySection.js';

const C = scaleById('major').steps;
const brief = (notes) => notes.map((n) => [n.pitch, +n.start.toFixed(4), +n.duration.toFixed(4), n.velocity]);
const hit = (pitch, start, velocity = 100) => ({ pitch, start, duration: 0.25, velocity, mute: false });
const pads = (...names) => names.map(([name, note]) => ({ name, note }));
const KIT = gmDrumNotes;
const GROOVE = [36, 42, 38, 42, 36, 42, 38, 46].map((p, i) => hit(p, i * 0.5)).concat([hit(39, 1), hit(50, 3.5)]);

describe('matchDrumPads', () => {
  it('finds the General MIDI notes on pads named 808 Kick, Snare Tight, HH Closed, HH Open, Crash', () => {
    const kit = matchDrumPads(pads(['808 Kick', 36], ['Snare Tight', 38], ['HH Closed', 42], ['HH Open', 46], ['Crash', 49]));
    expect(kit).toEqual({ kick: 36, snare: 38, hatClosed: 42, hatOpen: 46, crash: 49 });
  });

  it('tries its words in order, so an open hat listed first stays the open hat', () => {
    const kit = matchDrumPads(pads(['Hat Open', 61], ['Kick 1', 60], ['Snare', 62], ['Hat Closed', 63]));
    expect(kit).toEqual({ kick: 60, snare: 62, hatClosed: 63, hatOpen: 61 });
    expect(matchDrumPads(pads(['Hat Open', 61], ['Hat', 63]))).toMatchObject({ hatClosed: 63, hatOpen: 61 });
    expect(matchDrumPads(pads(['OH', 61], ['HH', 63]))).toMatchObject({ hatClosed: 63, hatOpen: 61 });
    expect(matchDrumPads(pads(['Open Hat', 61]))).toMatchObject({ hatClosed: 61, hatOpen: 61 });
  });

  it('leaves out voices with no pad unless a pad has their General MIDI note', () => {
    const kit = matchDrumPads(pads(['Kick', 36], ['Snare', 38], ['Perc', 49], ['FX', 47]));
    expect(kit).toEqual({ kick: 36, snare: 38, hatClosed: 42, crash: 49, tomMid: 47 });
  });

  it('gives the whole General MIDI kit when there are no pads', () => {
    expect(matchDrumPads([])).toEqual({ ...gmDrumNotes });
    expect(matchDrumPads(undefined)).toEqual({ ...gmDrumNotes });
  });

  it('reads toms by their own words, else by their place in the row', () => {
    expect(matchDrumPads(pads(['Tom_Low', 70], ['tom-hi', 72], ['Tom.Mid', 71], ['Kick', 36]))).toMatchObject({ tomHigh: 72, tomMid: 71, tomLow: 70 });
    expect(matchDrumPads(pads(['Floor Tom', 41], ['Tom 1', 48], ['Tom 2', 45]))).toMatchObject({ tomHigh: 48, tomMid: 45, tomLow: 41 });
    expect(matchDrumPads(pads(['Tom A', 43], ['Tom B', 47], ['Tom C', 50]))).toMatchObject({ tomHigh: 50, tomMid: 47, tomLow: 43 });
    expect(matchDrumPads(pads(['Tomahawk hit', 43]))).not.toHaveProperty('tomLow');
  });

  it('reads separators as blanks and ignores case', () => {
    expect(matchDrumPads(pads(['BASS-DRUM', 35], ['open_hat', 44], ['SD-808', 40]))).toMatchObject({ kick: 35, hatOpen: 44, snare: 40 });
  });
});

describe('generateFill', () => {
  const spacing = (notes) => Math.min(...notes.slice(1).map((n, i) => n.start - notes[i].start).filter((d) => d > 0));

  it('clamps its length to half a beat at least', () => {
    const notes = generateFill(KIT, { length: 0.25, intensity: 1, seed: 3 });
    expect(notes.every((n) => n.start < 0.5)).toBe(true);
    expect(notes.some((n) => n.start > 0)).toBe(true);
  });

  it('divides its last beat into eight above intensity 0.7, into four below', () => {
    const fast = generateFill(KIT, { length: 1, intensity: 0.9, style: 'snare', seed: 2 }).filter((n) => n.pitch === KIT.snare);
    const slow = generateFill(KIT, { length: 1, intensity: 0.5, style: 'snare', seed: 2 }).filter((n) => n.pitch === KIT.snare);
    expect(fast.every((n) => n.duration === 0.125 && (n.start * 8) % 1 === 0)).toBe(true);
    expect(spacing(fast)).toBe(0.125);
    expect(slow.every((n) => n.duration === 0.25 && (n.start * 4) % 1 === 0)).toBe(true);
  });

  it('keeps a kick every second beat and crashes out only when asked and when the kit has a crash', () => {
    const notes = generateFill(KIT, { length: 4, intensity: 0.7, crashOut: true, seed: 7 });
    expect(notes.filter((n) => n.pitch === KIT.kick && n.velocity === 96).map((n) => n.start)).toEqual([0, 2]);
    expect(notes.at(-1)).toMatchObject({ pitch: 49, start: 4, duration: 0.5, velocity: 118 });
    expect(generateFill(KIT, { length: 4, seed: 7 }).some((n) => n.pitch === 49)).toBe(false);
    const { crash, ...noCrash } = KIT;
    expect(generateFill(noCrash, { length: 4, crashOut: true, seed: 7 }).some((n) => n.start >= 4)).toBe(false);
    expect(crash).toBe(49);
  });

  it('strikes one kick at a time on a kit without toms, for every seed and style', () => {
    const bare = { kick: 36, snare: 38, hatClosed: 42 };
    for (const style of ['toms', 'mixed']) {
      for (let seed = 1; seed <= 100; seed += 1) expectPlayable(expect, generateFill(bare, { length: 4, style, seed }), 4);
    }
    expect(generateFill(bare, { length: 4, style: 'toms', seed: 7 }).filter((n) => n.pitch === 36 && n.start === 2)).toEqual([hit(36, 2, 96)]);
  });

  it('plays its toms, or the snare and kick for missing toms', () => {
    const withToms = generateFill(KIT, { length: 2, intensity: 1, style: 'toms', seed: 5 });
    expect(new Set(withToms.filter((n) => n.pitch !== 36).map((n) => n.pitch)).size).toBeGreaterThan(0);
    for (const n of withToms) expect([36, 45, 47, 50]).toContain(n.pitch);
    const bare = generateFill({ kick: 36, snare: 38, hatClosed: 42 }, { length: 2, intensity: 1, style: 'toms', seed: 5 });
    for (const n of bare) expect([36, 38]).toContain(n.pitch);
  });

  it('keeps its draw order (golden)', () => {
    expect(brief(generateFill(KIT, { length: 2, intensity: 0.8, style: 'toms', crashOut: true, seed: 7 }))).toEqual([
      [36, 0, 0.25, 96], [47, 0, 0.25, 98], [45, 1, 0.125, 119], [45, 1.125, 0.125, 105], [45, 1.25, 0.125, 119], [45, 1.375, 0.125, 105],
      [45, 1.5, 0.125, 119], [45, 1.625, 0.125, 105], [45, 1.875, 0.125, 105], [49, 2, 0.5, 118],
    ]);
  });
});

describe('generateBreak', () => {
  it.each([
    ['hats', (n) => n.pitch === 42 && n.start % 0.5 === 0, 16],
    ['kick', (n) => n.pitch === 36, 2],
    ['silence', () => false, 0],
  ])('keeps the %s through the groove', (keep, kept, count) => {
    const notes = generateBreak({ bars: 2, keep, reentryFill: 0, kit: KIT });
    expect(notes).toHaveLength(count);
    expect(notes.every(kept)).toBe(true);
  });

  it('writes no fill for a re-entry of none', () => {
    for (const keep of ['hats', 'kick', 'silence']) {
      const notes = generateBreak({ bars: 1, keep, reentryFill: 0, kit: KIT, seed: 7 });
      expect(notes.some((n) => n.pitch === KIT.crash || n.pitch === KIT.snare || n.pitch >= 45)).toBe(false);
    }
  });

  it('clamps a re-entry fill to the whole bar and lands the crash after it', () => {
    const notes = generateBreak({ bars: 1, keep: 'hats', reentryFill: 8, kit: KIT, seed: 7 });
    expect(notes.some((n) => n.pitch === 42 && n.velocity === 84)).toBe(false);
    expect(notes.at(-1)).toMatchObject({ pitch: 49, start: 4 });
  });

  it('keeps its draw order (golden)', () => {
    expect(brief(generateBreak({ bars: 1, keep: 'kick', reentryFill: 1, kit: KIT, seed: 7 }))).toEqual([
      [36, 0, 0.25, 100], [36, 3, 0.25, 96], [45, 3, 0.125, 119], [45, 3.25, 0.125, 119], [45, 3.375, 0.125, 105], [45, 3.5, 0.125, 119],
      [45, 3.625, 0.125, 105], [45, 3.75, 0.125, 119], [45, 3.875, 0.125, 105], [49, 4, 0.5, 118],
    ]);
  });
});

describe('generateHats', () => {
  it('never opens with openEvery 0, and opens the last half beat of every Nth bar', () => {
    expect(generateHats(KIT, { bars: 4, openEvery: 0, seed: 1 }).some((n) => n.pitch === 46)).toBe(false);
    const open = generateHats(KIT, { bars: 4, openEvery: 2, seed: 1, swing: 0 }).filter((n) => n.pitch === 46);
    expect(open.map((n) => Math.round(n.start * 4) / 4)).toEqual([7.5, 7.75, 15.5, 15.75]);
  });

  it('plays only the offbeats in offbeat style, and 0 swing and movement mean none', () => {
    const notes = generateHats(KIT, { bars: 2, style: 'offbeat', swing: 0, movement: 0, seed: 4 });
    expect(notes.map((n) => Math.round(n.start * 2) / 2)).toEqual([0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5]);
    expect(new Set(notes.map((n) => n.duration))).toEqual(new Set([0.5 * (0.35 + 0.45 * 0.5)]));
    const straight = generateHats(KIT, { bars: 1, style: '16ths', swing: 0, seed: 4 });
    for (const n of straight) expect(Math.abs(n.start - Math.round(n.start * 4) / 4)).toBeLessThanOrEqual(0.006);
  });

  it('keeps its draw order (golden)', () => {
    expect(brief(generateHats(KIT, { bars: 1, style: 'offbeat', seed: 7, openEvery: 1 }))).toEqual([
      [42, 0.5, 0.2355, 98], [42, 1.5027, 0.266, 102], [42, 2.5008, 0.309, 111], [46, 3.4986, 0.45, 108],
    ]);
  });
});

describe('the drum generators on random settings', () => {
  it('write playable, sorted notes inside their length, the same for the same seed', () => {
    for (let seed = 0; seed < 40; seed += 1) {
      const draw = xorshiftDecimal(seed + 1);
      const kit = seed % 3 ? KIT : matchDrumPads(pads(['Kick', 60], ['Snare', 61], ['HH', 62]));
      const fill = { length: draw() * 9, intensity: draw(), style: ['snare', 'toms', 'mixed', 'hats'][seed % 4], crashOut: seed % 2 === 0, seed };
      const brk = { bars: [1, 2, 4][seed % 3], keep: ['hats', 'kick', 'silence'][seed % 3], reentryFill: [0, 1, 2, 4, 9][seed % 5], kit, seed };
      const hats = { bars: [1, 2, 4][seed % 3], seed, swing: draw(), movement: draw(), style: ['16ths', '8ths', 'offbeat', 'rolling'][seed % 4], openEvery: [0, 2, 4, 8][seed % 4] };
      const L = Math.min(8, Math.max(0.5, fill.length));
      for (const [run, length] of [
        [() => generateFill(kit, fill), L + (fill.crashOut ? 0.5 : 0)],
        [() => generateBreak(brk), brk.bars * 4 + 0.5],
        [() => generateHats(kit, hats), hats.bars * 4],
      ]) {
        const notes = run();
        expectPlayable(expect, notes, length);
        expect(run()).toEqual(notes);
      }
    }
  });
});

describe('section tools', () => {
  it('draws unsigned decimals, from 1 for a seed of 0', () => {
    const zero = xorshiftDecimal(0);
    const one = xorshiftDecimal(1);
    expect([zero(), zero(), zero()]).toEqual([one(), one(), one()]);
    const big = xorshiftDecimal(0xF0000000);
    expect(Array.from({ length: 5000 }, big).every((x) => x >= 0 && x < 1)).toBe(true);
    expect(xorshiftDecimal(-5)()).toBe(xorshiftDecimal(0xFFFFFFFB)());
  });

  it('tiles a section, takes its tail and tells chords from a line', () => {
    const two = [hit(60, 0), hit(62, 1.5)];
    expect(repeatNotes(two, 2, 5).map((n) => n.start)).toEqual([0, 1.5, 2, 3.5, 4]);
    expect(repeatNotes(two, 0, 5)).toEqual([]);
    const line = [{ ...hit(60, 0), duration: 3 }, hit(62, 3), hit(64, 6.5)];
    expect(tailNotes(line, 8, 4).map((n) => [n.pitch, n.start, n.duration])).toEqual([[64, 2.5, 0.25]]);
    expect(tailNotes(line, 8, 6).map((n) => [n.pitch, n.start, n.duration])).toEqual([[60, 0, 1], [62, 1, 0.25], [64, 4.5, 0.25]]);
    expect(isChordal(randomChordClip(3, 8))).toBe(true);
    expect(isChordal(randomMelody(3))).toBe(false);
    expect(isChordal([])).toBe(false);
  });
});

describe('varySection', () => {
  const melodic = { scale: C, root: 0 };
  const MODES = ['continue', 'variation', 'build', 'breakdown'];

  // Amount scales the random changes only: what a mode is stays at amount 0.
  const tiled = (notes, sourceLength, length) => cleanNotes(repeatNotes(notes, sourceLength, length), length);
  const LINE = [60, 62, 64, 65, 67, 69, 71, 74].map((p, i) => ({ pitch: p, start: i * 0.5, duration: 0.5, velocity: 90, mute: false }));
  const CHORDS = randomChordClip(5, 4);
  it.each([
    ['a drum breakdown drops kick, snare and clap', GROOVE, 'breakdown', { kit: KIT }, (notes) => {
      expect(notes).toEqual(tiled(GROOVE, 4, 8).filter((n) => ![36, 38, 39].includes(n.pitch)));
    }, 'Kick, snare and clap out; hats and percussion carry on.'],
    ['a drum build ends on its roll, with no hats added', GROOVE, 'build', { kit: KIT }, (notes) => {
      expect(notes.filter((n) => n.start < 4)).toEqual(tiled(GROOVE, 4, 8).filter((n) => n.start < 4));
      const roll = notes.filter((n) => n.start >= 4);
      expect(new Set(roll.map((n) => n.pitch))).toEqual(new Set([36, 38]));
      expect(roll.filter((n) => n.pitch === 38).length).toBeGreaterThan(4);
    }, 'Hats thicken bar by bar; the last bar is a snare roll into what follows.'],
    ['a drum continue ends on a half-bar fill', GROOVE, 'continue', { kit: KIT }, (notes) => {
      expect(notes.filter((n) => n.start < 6)).toEqual(tiled(GROOVE, 4, 8).filter((n) => n.start < 6));
      expect(notes.some((n) => n.start >= 6 && n.pitch >= 45)).toBe(true);
    }, 'The groove carries on, with a half-bar fill at the end.'],
    ['a line variation changes no note', LINE, 'variation', melodic, (notes) => {
      expect(notes).toEqual(tiled(LINE, 4, 8));
    }, 'Neighbour tones and an occasional leap on a share of the notes, a few pushed an eighth early.'],
    ['a line continue only lands its last note on the root or fifth', LINE, 'continue', melodic, (notes) => {
      const plain = tiled(LINE, 4, 8);
      expect(notes.slice(0, -1)).toEqual(plain.slice(0, -1));
      expect(notes.at(-1)).toEqual({ ...plain.at(-1), pitch: 72 });
    }, 'Carries on, with the last bar varied and landing on the root or fifth.'],
    ['chords carry on as they are', CHORDS, 'continue', melodic, (notes) => {
      expect(notes).toEqual(tiled(CHORDS, 8, 16));
    }, 'The progression carries on.'],
  ])('at amount 0 %s', (_, notes, mode, extra, check, summary) => {
    const sourceLength = notes === CHORDS ? 8 : 4;
    const result = varySection(notes, { mode, amount: 0, length: sourceLength * 2, sourceLength, seed: 4, ...extra });
    check(result.notes);
    expect(result.summary).toBe(summary);
  });

  it.each([
    ['continue', 0.2], ['continue', 0.8], ['variation', 0.3], ['variation', 1], ['build', 1],
  ])('never strikes one drum twice at once in a %s at amount %s', (mode, amount) => {
    // Kicks on every beat and hats on every sixteenth: the fill's kicks and the build's hats land on them.
    const busy = [0, 1, 2, 3].map((t) => hit(36, t)).concat(Array.from({ length: 16 }, (_, i) => hit(42, i / 4, 70)), [hit(38, 1), hit(38, 0.75), hit(46, 3.5)]);
    for (let seed = 1; seed <= 30; seed += 1) {
      const { notes } = varySection(busy, { mode, amount, length: 8, sourceLength: 4, kit: KIT, seed });
      expectPlayable(expect, notes, 8);
    }
  });

  it('takes the tail of a longer source, not its head', () => {
    const line = [hit(60, 0), hit(62, 4), hit(64, 6)];
    const { notes } = varySection(line, { mode: 'variation', amount: 0, length: 4, sourceLength: 8, ...melodic });
    expect(notes.map((n) => [n.pitch, n.start])).toEqual([[62, 0], [64, 2]]);
  });

  it('says so when the section is empty', () => {
    expect(varySection([], { mode: 'build', amount: 1 })).toEqual({ notes: [], summary: 'The section is empty on this track.' });
  });

  it('takes kick, snare and clap out for a drum breakdown', () => {
    const { notes, summary } = varySection(GROOVE, { mode: 'breakdown', amount: 0.5, length: 8, sourceLength: 4, kit: KIT });
    expect(new Set(notes.map((n) => n.pitch))).toEqual(new Set([42, 46, 50]));
    expect(summary).toBe('Kick, snare and clap out; hats and percussion carry on.');
  });

  it.each([
    ['continue', 0.2, 'The groove carries on, with a half-bar fill at the end.'],
    ['variation', 0.8, 'Hat and open-hat swaps, ghost snares before the backbeat, with a one-bar fill at the end.'],
    ['build', 0.8, 'Hats thicken bar by bar; the last bar is a snare roll into what follows.'],
  ])('ends a drum %s with a fill in the last bar', (mode, amount, summary) => {
    const result = varySection(GROOVE, { mode, amount, length: 8, sourceLength: 4, kit: KIT, seed: 3 });
    expect(result.summary).toBe(summary);
    const from = mode === 'continue' ? 6 : 4;
    const before = result.notes.filter((n) => n.start < from);
    expect(before.filter((n) => n.pitch === 36).length).toBeGreaterThan(0);
    expectPlayable(expect, result.notes, 8);
  });

  it('writes playable notes for every mode on random parts, the same for the same seed', () => {
    for (let seed = 1; seed <= 10; seed += 1) {
      for (const mode of MODES) {
        for (const [notes, extra] of [[randomMelody(seed), melodic], [randomChordClip(seed), melodic], [GROOVE, { kit: KIT }]]) {
          const options = { mode, amount: seed / 10, seed, length: 4 * (seed % 4 + 1), sourceLength: 8, ...extra };
          const result = varySection(notes, options);
          expectPlayable(expect, result.notes, options.length);
          expect(varySection(notes, options)).toEqual(result);
        }
      }
    }
  });

  it('keeps its draw order (golden)', () => {
    const groove = [hit(36, 0), hit(38, 1), hit(42, 0.5, 80), hit(42, 1.5, 80)];
    expect(brief(varySection(groove, { mode: 'variation', amount: 1, length: 4, sourceLength: 2, beatsPerBar: 2, kit: KIT, seed: 9 }).notes)).toEqual([
      [36, 0, 0.25, 100], [42, 0.5, 0.25, 80], [38, 1, 0.25, 100], [42, 1.5, 0.25, 80], [36, 2, 0.25, 96], [47, 2, 0.25, 101],
      [47, 2.5, 0.25, 101], [47, 2.75, 0.25, 87], [45, 3, 0.125, 123], [45, 3.125, 0.125, 109], [45, 3.25, 0.125, 123], [45, 3.375, 0.125, 109],
      [45, 3.5, 0.125, 123], [45, 3.875, 0.125, 109],
    ]);
    const line = [60, 62, 64, 65, 67, 69, 71, 72].map((p, i) => ({ pitch: p, start: i * 0.5, duration: 0.5, velocity: 90, mute: false }));
    expect(brief(varySection(line, { mode: 'variation', amount: 1, length: 4, sourceLength: 4, seed: 9, ...melodic }).notes)).toEqual([
      [59, 0, 0.5, 90], [60, 0.5, 0.5, 90], [64, 0.5, 0.5, 90], [64, 1.5, 0.5, 90], [67, 2, 0.5, 90], [81, 2.5, 0.5, 90], [71, 3, 0.5, 90], [72, 3.5, 0.5, 90],
    ]);
  });
});
