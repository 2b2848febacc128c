import { describe, expect, it } from 'vitest';
import { contextOf, plugin } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { eqEight } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { hasCut, mirrorClash, mixWorld } from './fixtureMix.js';
import { cutPlan, makeMixFix } from './mixFix.js';

const run = async (w, input = {}) => makeMixFix(contextOf(w)).run(input);

async function world(options) {
  const w = mixWorld(options);
  await w.clock.sleep(300);
  return w;
}

describe('cutPlan', () => {
  it.each([
    [223, 1403, { centre: 559, q: 0.7 }],
    [178, 224, { centre: 200, q: 4 }],
    [400, 800, { centre: 566, q: 1.4 }],
    [undefined, undefined, { lo: 200, hi: 400, centre: 283 }],
    [500, 510, { hi: 630, q: 4 }],
  ])('%s-%s Hz', (lo, hi, expected) => {
    expect(cutPlan(lo, hi)).toMatchObject(expected);
  });
});

describe('mix_fix', () => {
  it('keeps a cut that shrinks the clash, on a new EQ Eight in front of the part\'s Plexarium, and proposes a duck', async () => {
    const w = await world({ names: ['Kick', 'Bass', 'Keys', 'Pad'] });
    const clash = await mirrorClash(w);
    expect(clash).toBe('Keys and Pad 250 Hz-2 kHz');
    const out = await run(w, { cut_db: -4 });
    expect(out.kept.slice(0, 1)).toEqual([expect.objectContaining({
      clash, track: 'Pad', cut: 'bell 708 Hz -4 dB Q 0.7', why: 'Keys leads there, so Pad gives way', eq: 'device 1, band 2', issues_new: [],
    })]);
    expect(out.kept[0].clash_after).toMatch(/^severity 16.7 -> \d/);
    expect(out.proposals).toContainEqual(expect.objectContaining({ clash: 'Bass and Kick 40 Hz-160 Hz', fix: 'duck', next: 'duck_check first (the group may already duck); then the sidechain tool, keyed from the short part' }));
    const pad = w.set.tracks[3].devices;
    expect(pad.map((d) => d.name)).toEqual(['Pad Synth', 'EQ Eight', 'Plexarium']);
    const band = (name) => pad[1].parameters.find((p) => p.name === `2 ${name} A`).value;
    expect([band('Filter On'), band('Filter Type'), band('Frequency'), band('Gain'), band('Resonance')]).toEqual([1, 3, 708, -4, 0.7]);
    expect(pad[1].parameters.filter((p) => / Filter On A$/.test(p.name) && p.value >= 0.5)).toHaveLength(out.kept.filter((k) => k.track === 'Pad').length);
    expect(out.issues_now.length).toBeGreaterThan(0);
  });

  it('does not cut the hero: with Pad the hero, Keys gives way', async () => {
    const w = await world({ names: ['Keys', 'Pad'] });
    const out = await run(w, { cut_db: -4, max_moves: 1, heroes: ['pad'] });
    expect(out.kept.concat(out.reverted)[0]).toMatchObject({ track: 'Keys', why: 'Pad leads there, so Keys gives way' });
    expect(hasCut(w, 'Pad')).toBe(false);
  });

  it.each([
    ['the clash did not shrink', { names: ['Keys', 'Pad'] }, { cut_db: -0.2 }],
    ['it made a new issue', { names: ['Keys', 'Pad', 'Vocal'], extra: { Vocal: (hz, w) => (hasCut(w, 'Pad') && hz >= 200 && hz <= 400 ? 30 : 0) } }, { cut_db: -4 }],
    ['it changed the tone away from the clash', { names: ['Kick', 'Bass', 'Keys', 'Pad'], extra: { Keys: (hz, w) => (hasCut(w, 'Pad') && hz >= 5000 ? 12 : 0) } }, { cut_db: -4 }],
  ])('takes the cut back when %s', async (reason, options, input) => {
    const w = await world(options);
    const clash = await mirrorClash(w);
    const before = w.state();
    const out = await run(w, { ...input, max_moves: 1 });
    expect(out.kept).toEqual([]);
    expect(out.reverted).toEqual([expect.objectContaining({ clash, track: 'Pad', reason })]);
    expect(w.state()).toBe(before);
  });

  it('with dry_run changes nothing and lists each mirror_eq cut as a proposal', async () => {
    const w = await world();
    const clash = await mirrorClash(w);
    const before = w.state();
    const out = await run(w, { dry_run: true, max_moves: 8 });
    expect(out.kept).toEqual([]);
    expect(out.reverted).toEqual([]);
    expect(out.proposals).toContainEqual({ clash, track: 'Pad', cut: 'bell 559 Hz -2 dB Q 0.7', why: 'Keys leads there, so Pad gives way', fix: 'mirror_eq' });
    expect(out.proposals.filter((p) => p.fix === 'duck')).toHaveLength(1);
    expect(w.state()).toBe(before);
    expect(w.live.types().filter((t) => /^set_|load_|delete_|move_/.test(t))).toEqual([]);
  });

  it.each([
    ['no track has that name', [{ name: 'Keys', devices: [] }, { name: 'Pad Synth', devices: [] }], { Pad: 'Pad Synth' }, "Pad: no track has this Plexarium' name"],
    ['two tracks have it', [{ name: 'Keys', devices: [] }, { name: 'Pad', devices: [] }, { name: 'pad', devices: [] }], {}, 'Pad: two tracks have this name, so this Plexarium cannot be matched to one of them'],
  ])('skips a clash when %s', async (_, tracks, of, skipped) => {
    const w = await world({ names: ['Keys', 'Pad'], tracks, of });
    const out = await run(w, { max_moves: 1 });
    expect(out.skipped[0]).toBe(skipped);
    expect(out.kept).toEqual([]);
  });

  it('says there is nothing to fix without collisions', async () => {
    const w = await world({ names: ['Kick', 'Vocal'] });
    const out = await run(w);
    expect(out).toMatchObject({ kept: [], reverted: [], proposals: [], note: 'Plexarium hears no collisions between the parts: nothing to fix.' });
  });

  it.each([
    ['setting the band', 'set_device_parameter', 11],
    ['loading the EQ', 'load_device', 1],
  ])('a refused command mid-way (%s) leaves the set as it was', async (_, type, nth) => {
    const w = await world({ names: ['Keys', 'Pad'] });
    const before = w.state();
    w.failNext(type, nth);
    await expect(run(w, { cut_db: -4 })).rejects.toThrow(/^Live refused$/);
    expect(w.state()).toBe(before);
  });

  it('uses a free band of the part\'s own EQ Eight and switches it off again when it reverts', async () => {
    const tracks = [{ name: 'Keys', devices: [] }, { name: 'Pad', devices: [plugin('Pad Synth'), eqEight('EQ Eight', { 2: { hz: 80, db: -3 } }), plugin('Plexarium')] }];
    const w = await world({ names: ['Keys', 'Pad'], tracks });
    const out = await run(w, { cut_db: -0.2, max_moves: 1 });
    expect(out.reverted[0].reason).toBe('the clash did not shrink');
    expect(w.sent('set_device_parameter').map((p) => p.parameter)).toEqual(['3 Filter Type A', '3 Frequency A', '3 Resonance A', '3 Gain A', '3 Filter On A', '3 Filter On A']);
    const on = w.set.tracks[1].devices[1].parameters.filter((p) => / Filter On A$/.test(p.name)).map((p) => p.value);
    expect(on).toEqual([0, 1, 0, 0, 0, 0, 0, 0]);
  });
});
