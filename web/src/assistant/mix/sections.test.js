import { describe, expect, it } from 'vitest';
import { judgeSections } from './sections.js';

const BANDS = { sub: -30, 'kick-bass': -20, 'low-mid': -22, mid: -24, presence: -26, highs: -30, air: -40 };
// Two samples a bar from `from` to `to`, all alike but for what `change` gives a bar.
function samples(from, to, { short = -12, sub = -30, parts = { Drums: -15, Bass: -18 }, change = () => ({}) } = {}) {
  const list = [];
  for (let bar = from; bar <= to; bar += 1) {
    for (let k = 0; k < 2; k += 1) {
      const moved = change(bar);
      list.push({
        bar, lufsMomentary: moved.short ?? short, lufsShort: moved.short ?? short, crestDb: 9, correlation: 0.6,
        bands: { ...BANDS, sub, ...moved.bands }, parts: { ...parts, ...moved.parts },
      });
    }
  }
  return list;
}
const section = (name, from, to) => ({ name, from, to });
const STATIC_TEXT = ' (no band, part or loudness moves 1.5 dB). The ear stops hearing it after 8-16 bars: bring a part in or out, move a filter or a send, add a fill every 4 or 8 bars.';

describe('judging sections', () => {
  it('records each section and what enters and leaves, and says the song has no loudness shape first', () => {
    const song = [
      ...samples(1, 4, { short: -14, parts: { Drums: -15, Pad: -20 } }),
      ...samples(5, 8, { short: -12.5, parts: { Drums: -15, Bass: -18, Pad: -70 } }),
    ];
    const { sections, findings } = judgeSections(song, [section('Intro', 1, 4), section('Verse', 5, 8), section('Gap', 20, 24)]);
    expect(sections).toEqual([
      { name: 'Intro', bars: '1-4', lufs: -14, loudest_momentary: -14, crest_db: 9, correlation: 0.6, bands: { ...BANDS } },
      { name: 'Verse', bars: '5-8', lufs: -12.5, loudest_momentary: -12.5, crest_db: 9, correlation: 0.6, bands: { ...BANDS }, enters: ['Bass'], leaves: ['Pad'] },
    ]);
    expect(findings).toEqual(['The sections sit within 1.5 LU of each other (loudest Verse, quietest Intro): the song has no loudness shape. Let the breaks and builds fall 4-8 LU under the drops.']);
  });

  it.each([
    ['nothing changes', () => ({}), ['1-16']],
    ['a part comes in at bar 9', (bar) => (bar >= 9 ? { parts: { Keys: -20 } } : {}), ['1-8', '9-16']],
    ['a band moves 1.6 dB every 4 bars', (bar) => ({ bands: { mid: -24 + 1.6 * Math.floor((bar - 1) / 4) } }), []],
    ['a part moves 3.5 dB at bar 5 and back at bar 9', (bar) => (bar >= 5 && bar < 9 ? { parts: { Bass: -21.5 } } : {}), ['9-16']],
    ['a part moves 2 dB at bar 5', (bar) => (bar >= 5 ? { parts: { Bass: -20 } } : {}), ['1-16']],
  ])('static stretches when %s', (_, change, runs) => {
    const { sections, findings } = judgeSections(samples(1, 16, { change }), [section('Verse', 1, 16)]);
    expect(sections[0].static).toEqual(runs.length ? runs : undefined);
    expect(findings).toEqual(runs.length ? [`Verse: nothing changes over bars ${runs.join(', ')}${STATIC_TEXT}`] : []);
  });

  it('takes blocks from the section\'s first bar and does not count a short tail as static', () => {
    const { sections } = judgeSections(samples(3, 9, { change: (bar) => (bar === 3 ? { short: -20 } : {}) }), [section('Verse', 3, 9)], 2);
    expect(sections[0].static).toEqual(['5-9']);
    expect(judgeSections(samples(1, 6), [section('Verse', 1, 6)], 4).sections[0]).not.toHaveProperty('static');
  });

  it('finds a drop that does not rise, no dip before it and too little sub', () => {
    const song = [...samples(1, 8, { short: -10, sub: -21 }), ...samples(9, 16, { short: -9.5, sub: -20 })];
    const { findings } = judgeSections(song, [section('Build', 1, 8), section('Drop', 9, 16)], 8);
    expect(findings).toEqual([
      'The sections sit within 0.5 LU of each other (loudest Drop, quietest Build): the song has no loudness shape. Let the breaks and builds fall 4-8 LU under the drops.',
      'Drop is only 0.5 LU louder than Build before it (-9.5 against -10 LUFS): the drop has nothing to land on. Pull Build down or thin it (high-pass, fewer parts), or dip the bar before the drop.',
      'No dip before Drop: the last bar of Build is as loud as the rest of it. A beat of space (cut, a filter sweep down, a reverse) makes the drop hit harder.',
      'Drop brings little more sub than Build (1 dB): hold the sub back in the build so the drop has weight to add.',
    ]);
  });

  it('lets a drop that rises after a dip, with sub to add, pass and gives the loudness shape', () => {
    const build = samples(1, 8, { short: -16, sub: -40, change: (bar) => (bar === 8 ? { short: -24 } : {}) });
    const { findings } = judgeSections([...build, ...samples(9, 16, { short: -9, sub: -20 })], [section('Build', 1, 8), section('The Chorus', 9, 16)], 16);
    expect(findings).toEqual(['Loudness shape: Build -16.5 LUFS up to The Chorus -9 LUFS (7.5 LU).']);
  });

  it('skips samples without loudness, sections without samples and odd input', () => {
    const song = [...samples(1, 4), { bar: 2, lufsShort: -80 }, { bar: 'x', lufsShort: -10 }, null, { bar: 3, lufsShort: -12, bands: 'none', parts: null }];
    const { sections } = judgeSections(song, [section('A', 1, 4), section('B', 5, 8), { name: 'C' }, null], Number.NaN);
    expect(sections.map((s) => [s.name, s.lufs])).toEqual([['A', -12]]);
    expect(judgeSections(undefined, undefined)).toEqual({ sections: [], findings: [] });
  });
});
