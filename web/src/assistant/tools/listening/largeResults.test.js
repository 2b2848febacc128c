// The listening tools whose results grow with the set: each reaches the
// model as a whole JSON text within the turn engine's cut, every part named.
import { describe, expect, it } from 'vitest';
import { contextOf, listeningWorld, plugin } from '../../../../tests/fakes/plexarium/listeningWorld.js';
import { runTool } from '../../runTool.js';
import { RESULT_LIMIT } from '../../toolText.js';
import { RESULT_ROOM } from '../shared/fitResult.js';
import { hump } from './fixtureSet.js';
import { mixWorld } from './fixtureMix.js';
import { makeFindSpace } from './findSpace.js';
import { makeMixCheck } from './mixCheckTool.js';
import { makeMixContribution } from './mixContribution.js';
import { makeMixReview } from './mixReview.js';
import { makeSongPass } from './songPass.js';

// Parts in six places of the spectrum, short and sustained by turns, so
// that they collide, stack and sound muddy as a large set does.
const PLACES = [[40, 120], [50, 125], [250, 1000], [300, 1200], [2000, 4000], [3000, 8000]];
function manyParts(n) {
  const names = Array.from({ length: n }, (_, k) => `Part ${String(k + 1).padStart(2, '0')} Long Name`);
  const tracks = names.map((name) => ({ name, devices: [plugin(`${name} Synth`, 'InstrumentVector'), plugin('Plexarium')] }));
  const instances = names.map((name, k) => ({ id: `p${k}`, name, of: name, db: -20 - (k % 5), tilt: hump(...PLACES[k % PLACES.length]), transientDb: k % 2 ? 3 : 14 }));
  instances.push({ id: 'main', name: 'Master', bus: true, db: 0 });
  return { names, world: listeningWorld({ tracks, instances, session: { song_length: 160 } }) };
}

async function given(w, make, input = {}) {
  await w.clock.sleep(300);
  const tool = make(contextOf(w));
  const { content, error } = await runTool({}, [tool], tool.name, input, () => {});
  expect(error, content).toBe(false);
  expect(content.length).toBeLessThanOrEqual(RESULT_LIMIT);
  return JSON.parse(content);
}

const oneSentence = (text) => expect(text).toMatch(/^[^.]+\.$/);

describe('mix_check on a large set', () => {
  it('shortens the five-part set\'s per-part details to verdicts and keeps the issues and collisions whole', async () => {
    const w = mixWorld();
    await w.clock.sleep(300);
    const whole = await makeMixCheck(contextOf(w)).run({});
    expect(whole.fitted).toBe('tracks is shortened to each part\'s verdicts to fit the reply; the issues and collisions are whole.');
    expect(JSON.stringify(whole).length).toBeLessThanOrEqual(RESULT_ROOM);
    expect(whole.tracks.map((t) => t.name)).toEqual(['Kick', 'Bass', 'Keys', 'Pad', 'Vocal', 'Master']);
    expect(whole.tracks[1]).toEqual({ name: 'Bass', depth: expect.any(String), verdicts: expect.arrayContaining([expect.any(String)]) });
    expect(whole.collisions.every((c) => typeof c.advice === 'string')).toBe(true);
    expect(whole.issues.some((i) => i.startsWith('Collision '))).toBe(true);
  });

  it.each([12, 24, 60])('with %i parts names every part and says in one sentence what it shortened', async (n) => {
    const { names, world } = manyParts(n);
    const out = await given(world, makeMixCheck);
    expect(out.tracks.map((t) => (typeof t === 'string' ? t : t.name))).toEqual([...names, 'Master']);
    expect(out.instances).toEqual([...names, 'Master']);
    oneSentence(out.fitted);
    expect(out.issues.length).toBeGreaterThan(0);
    if (out.issues.length < n) expect(out.fitted).toMatch(/lowest-ranked issues are left out/);
  });
});

describe('the other listening tools on many parts', () => {
  it('mix_contribution on 45 parts names every part, in parts or in adds_nothing', async () => {
    const { names, world } = manyParts(45); // about 13,000 characters unshortened
    const out = await given(world, makeMixContribution, { parts: names, seconds: 3 });
    oneSentence(out.fitted);
    expect([...out.parts.map((p) => p.part), ...(out.adds_nothing ?? [])].sort()).toEqual(names);
  });

  it.each([
    ['find_space', makeFindSpace, { part: 'Part 01' }],
    ['song_pass', makeSongPass, {}],
    ['mix_review', makeMixReview, {}],
  ])('%s on 60 parts stays small without folding', async (name, make, input) => {
    const { world } = manyParts(60);
    if (name === 'mix_review') await world.publisher.saveReference('Bright', { db: -10, tilt: hump(2000, 12000) });
    const out = await given(world, make, input);
    expect(out.fitted).toBeUndefined();
  });
});
