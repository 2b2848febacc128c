import { describe, expect, it } from 'vitest';
import { contextOf } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { setWorld } from './fixtureSet.js';
import { makeSongPass } from './songPass.js';

const run = async (w, input = {}) => makeSongPass(contextOf(w)).run(input);

async function world(options = {}) {
  const w = setWorld({ ...options, session: { song_length: 80, is_playing: false, ...options.session } });
  await w.clock.sleep(300);
  return w;
}

describe('song_pass', () => {
  it.each([
    ['8-bar blocks without locators', {}, {}, ['bars 1-8', 'bars 9-16', 'bars 17-20'], '1-20'],
    ['the locators', { locators: [{ name: 'Drop', time: 32 }, { name: 'Intro', time: 0 }, { name: '', time: 64 }] }, {}, ['Intro', 'Drop', 'section 3'], '1-20'],
    ['given sections cut to from_bar', {}, { from_bar: 5, sections: [{ name: 'A', from_bar: 1, to_bar: 8 }, { from_bar: 9, to_bar: 12 }, { name: 'bad', from_bar: 9, to_bar: 3 }] }, ['A', 'section 2'], '5-12'],
  ])('judges %s', async (_, options, input, names, bars) => {
    const w = await world(options);
    const out = await run(w, input);
    expect(out.sections.map((s) => s.name)).toEqual(names);
    expect(out.bars).toBe(bars);
    expect(out.bus).toBe('Master');
    // a reading every 400 ms from the first bar until the bus passes the last
    const [from, to] = bars.split('-').map(Number);
    expect(out.readings).toBeGreaterThan((to - from) * 4);
    expect(out.readings).toBeLessThan((to - from + 2) * 5 + 2);
    expect(w.sent('play_from')).toEqual([{ beats: (from - 1) * 4 }]);
    expect(w.set.session.is_playing).toBe(false);
  });

  it('switches the loop off while it plays and back on after, and stops playback even when it was playing', async () => {
    const w = await world({ session: { loop: true, is_playing: true } });
    await run(w, { to_bar: 8 });
    expect(w.sent('set_loop')).toEqual([{ on: false }, { on: true }]);
    expect(w.sent('set_song')).toEqual([{ back_to_arranger: false }]);
    expect(w.set.session).toMatchObject({ loop: true, is_playing: false });
  });

  it.each([
    ['over max_minutes', { session: { song_length: 800 } }, { max_minutes: 2 }, 'Bars 1-200 take 7 min at 120 BPM, over max_minutes (2): pass a shorter range or raise max_minutes.'],
    ['max_minutes kept at 20 or less', { session: { song_length: 4000 } }, { max_minutes: 500 }, 'Bars 1-1000 take 33 min at 120 BPM, over max_minutes (20): pass a shorter range or raise max_minutes.'],
    ['no sections in range', {}, { from_bar: 30, sections: [{ from_bar: 1, to_bar: 8 }] }, 'No sections to play: give sections or from_bar and to_bar, or set locators in Live.'],
    ['the bus hearing nothing', { heard: false }, {}, "Plexarium on the bus read nothing while the song played (is Live's arrangement playing through it?)."],
  ])('fails %s', async (_, options, input, error) => {
    const w = await world(options);
    await expect(run(w, input)).rejects.toThrow(error);
    expect(w.set.session.is_playing).toBe(false);
  });

  it('puts the loop back on when Live refuses to play', async () => {
    const w = await world({ session: { loop: true } });
    w.failNext('play_from');
    await expect(run(w)).rejects.toThrow(/^Live refused$/);
    expect(w.set.session).toMatchObject({ loop: true, is_playing: false });
  });

  it('reads bars by the signature: 6/8 bars are three beats', async () => {
    const w = await world({ session: { song_length: 30, signature_numerator: 6, signature_denominator: 8 } });
    const out = await run(w, {});
    expect(out.sections.map((s) => s.name)).toEqual(['bars 1-8', 'bars 9-10']);
  });
});
