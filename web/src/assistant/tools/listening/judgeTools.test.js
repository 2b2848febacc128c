import { describe, expect, it } from 'vitest';
import { contextOf } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { NO_INSTANCE, NO_REFERENCES, UNREACHABLE } from '../../plexarium/texts.js';
import { hump } from './fixtureSet.js';
import { mixWorld } from './fixtureMix.js';
import { makeFindSpace } from './findSpace.js';
import { makeMixCheck } from './mixCheckTool.js';
import { makeMixReview } from './mixReview.js';
import { makeMixTarget } from './mixTarget.js';
import { makePlexariumCapture } from './plexariumCapture.js';
import { makeTryMove } from './tryMove.js';

async function world(options) {
  const w = mixWorld(options);
  await w.clock.sleep(300);
  return w;
}
const run = (make, w, input = {}, context = {}) => make({ ...contextOf(w), ...context }).run(input);

describe('mix_check', () => {
  it('checks the readings with the faders and names the collision of two parts that share a band', async () => {
    const w = await world({ names: ['Keys', 'Pad', 'Vocal'] });
    await w.cmd('set_track_volume', { track_index: 1, db: -3 });
    const out = await run(makeMixCheck, w, { heroes: ['Keys'] });
    expect(out.instances).toEqual(['Keys', 'Pad', 'Vocal', 'Master']);
    expect(out.section).toBeNull();
    expect(out.heroes).toEqual(['Keys']);
    expect(out.collisions[0]).toMatchObject({ who: ['Keys', 'Pad'], fix: 'mirror_eq' });
    expect(out.issues.some((i) => i.startsWith('Collision ') && i.includes('cut on Pad'))).toBe(true);
    expect(w.live.types()).toEqual(['set_track_volume', 'get_tracks']);
    expect(out.tracks.length).toBe(4);
  });

  it('plays from a bar and stops playback it started', async () => {
    const w = await world({ names: ['Keys', 'Pad'], session: { is_playing: false } });
    const out = await run(makeMixCheck, w, { play_from_bar: 5, listen_seconds: 2 });
    expect(out.section).toBe('from bar 5');
    expect(w.sent('play_from')).toEqual([{ beats: 16 }]);
    expect(w.set.session.is_playing).toBe(false);
  });
});

describe('find_space', () => {
  it('maps free and crowded room and where a part fits', async () => {
    const w = await world({ names: ['Kick', 'Keys', 'Vocal'] });
    const out = await run(makeFindSpace, w, { part: 'voc' });
    expect(out.parts).toEqual(['Kick', 'Keys', 'Vocal']);
    expect(out.free.length + out.crowded.length).toBeGreaterThan(0);
    expect(out.fit.suggestion.length).toBeGreaterThan(0);
  });

  it.each([
    [{ names: ['Keys'] }, {}, 'find_space needs Plexarium on the parts, not just the bus (instances: Keys, Master). Load Plexarium on the groups and name each after its track.'],
    [{ names: ['Keys', 'Pad'] }, { part: 'Choir' }, 'No Plexarium instance called Choir (have: Keys, Pad, Master)'],
  ])('fails', async (options, input, error) => {
    const w = await world(options);
    await expect(run(makeFindSpace, w, input)).rejects.toThrow(error);
  });
});

describe('try_move', () => {
  const padDown = [{ track_name: 'Pad', volume_db: -9 }];

  it('keeps a move and reports the change, loudness-matched', async () => {
    const w = await world({ names: ['Keys', 'Pad'] });
    const out = await run(makeTryMove, w, { moves: padDown });
    expect(out.kept).toBe(true);
    expect(out.change.parts.Pad.loudness_db).toBe(-9);
    expect(out.change.bus.loudness_db).toBeLessThan(0);
    expect(out.before.issues).toBeGreaterThan(0);
    expect(w.set.tracks[1].volume_db).toBe(-9);
    expect(w.slept.slice(1)).toContain(4000);
  });

  it.each([
    ['keep false', {}, null],
    ['keep false, the second reading failing', { second: true }, `${UNREACHABLE} (the moves were taken back)`],
  ])('%s leaves the set as it was', async (_, { second }, error) => {
    const w = await world({ names: ['Keys', 'Pad'] });
    const before = w.state();
    let lists = 0;
    const store = { ...w.store, list: async (folder) => { if (second && folder === 'live' && (lists += 1) > 1) throw new Error(UNREACHABLE); return w.store.list(folder); } };
    const moves = [...padDown, { track_name: 'Keys', mute: true }];
    if (error) await expect(run(makeTryMove, w, { moves, keep: false }, { store })).rejects.toThrow(error);
    else expect((await run(makeTryMove, w, { moves, keep: false }, { store })).kept).toBe(false);
    expect(w.state()).toBe(before);
  });

  it('says which move it could not take back', async () => {
    const w = await world({ names: ['Keys', 'Pad'] });
    w.failNext('set_track_volume', 2);
    const out = await run(makeTryMove, w, { moves: padDown, keep: false });
    expect(out.put_back_failed).toBe('Tessiva could not take back: set_track_volume {"track_index":1,"value":0.85} (Live refused)');
  });

  it('a move Live refuses part-way takes back the ones before it', async () => {
    const w = await world({ names: ['Keys', 'Pad'] });
    const before = w.state();
    w.failNext('set_track_mute');
    await expect(run(makeTryMove, w, { moves: [...padDown, { track_name: 'Keys', mute: true }] })).rejects.toThrow('Live refused (the earlier moves were put back)');
    expect(w.state()).toBe(before);
  });

  it.each([[[]], [[1]], ['Pad'], [undefined]])('refuses moves %j', async (moves) => {
    const w = await world({ names: ['Keys', 'Pad'] });
    await expect(run(makeTryMove, w, { moves })).rejects.toThrow('moves is a list of at least one move');
    expect(w.live.calls).toEqual([]);
  });
});

describe('mix_review and mix_target', () => {
  const bright = { db: -10, tilt: hump(2000, 12000) };

  it('reviews against the references without changing anything', async () => {
    const w = await world({ names: ['Keys', 'Pad'] });
    await expect(run(makeMixReview, w)).rejects.toThrow(NO_REFERENCES);
    await w.publisher.saveReference('Bright', bright);
    const out = await run(makeMixReview, w);
    expect(out.mix).toBe('Master');
    expect(out.references.map((r) => r.name)).toEqual(['Bright']);
    expect(out.also.length).toBeLessThanOrEqual(6);
    expect(w.live.types()).toEqual([]);
  });

  it('proposes moves toward a reference, then makes them with apply', async () => {
    const w = await world({ names: ['Keys', 'Pad'] });
    await w.publisher.saveReference('Bright', bright);
    const before = w.state();
    const proposed = await run(makeMixTarget, w, { reference: 'bright' });
    expect(proposed).toMatchObject({ mix: 'Master', target: 'Bright', next: 'Say apply to make these moves, then listen and run mix_target again for the next step.' });
    expect(proposed.moves.length).toBeGreaterThan(0);
    expect(w.state()).toBe(before);
    const applied = await run(makeMixTarget, w, { reference: ['Bright'], apply: true });
    expect(applied.applied).toHaveLength(applied.moves.length);
    expect(applied).not.toHaveProperty('next');
    expect(w.state()).not.toBe(before);
  });

  it('says it is on target against a capture of the mix itself', async () => {
    const w = await world({ names: ['Keys', 'Pad'] });
    await run(makePlexariumCapture, w, { name: 'Self', target: 'Master', seconds: 2 });
    const out = await run(makeMixTarget, w, { reference: 'Self' });
    expect(out).toMatchObject({ moves: [], next: 'Within 1.5 dB of the target in every region.' });
  });

  it('needs a publishing instance', async () => {
    const w = mixWorld({ names: ['Keys'] });
    await w.publisher.saveReference('Bright', bright);
    await expect(run(makeMixTarget, w, { reference: 'Bright' })).rejects.toThrow(NO_INSTANCE);
  });
});
