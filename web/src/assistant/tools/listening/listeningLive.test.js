// The listening tools through the real Remote Script in the fake Live, the
// sibling analyser's stand-in following the fake Live's mixer.
import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { fakePublisher } from '../../../../tests/fakes/plexarium/fakePublisher.js';
import { liveFollower } from '../../../../tests/fakes/plexarium/liveFollower.js';
import { memoryExchange } from '../../../../tests/fakes/plexarium/memoryExchange.js';
import { memoryStore } from '../../../../tests/fakes/plexarium/publisherStores.js';
import { plexariumFiles } from '../../plexarium/files.js';
import { makeMixCheck } from './mixCheckTool.js';
import { makeMixContribution } from './mixContribution.js';
import { makeTryMove } from './tryMove.js';

export const LISTENING_INSTANCES = [
  { id: 'drums', name: 'Drums', of: 'Drums', db: -18, hump: { lo: 50, hi: 120 } },
  { id: 'music', name: 'Music', of: 'Music', db: -24, hump: { lo: 1000, hi: 4000 } },
  { id: 'pad', name: 'Pad', of: 'Pad', db: -20, hump: { lo: 250, hi: 1000 }, transientDb: 3 },
  { id: 'lead', name: 'Lead', of: 'Lead', db: -21, hump: { lo: 250, hi: 1000 }, transientDb: 3 },
  { id: 'main', name: 'Master', bus: true },
];

const at = fakeLiveSuite('plexarium_listening.json');

async function world() {
  const exchange = memoryExchange();
  const follower = liveFollower(at.live.op, LISTENING_INSTANCES);
  const publisher = fakePublisher({ store: memoryStore(exchange), instances: follower.instances, transport: follower.transport, beforePublish: follower.refresh });
  await publisher.clock.sleep(300);
  let ids = 0;
  const context = { cmd: at.cmd, clock: publisher.clock, store: plexariumFiles(exchange.call), randomUUID: () => `live-${(ids += 1)}` };
  return { exchange, publisher, context };
}
const mixer = async () => {
  const { ok, ...rest } = await at.live.op('mixer');
  return { ...rest, beats: undefined };
};

describe('the listening tools on the fake Live', () => {
  it('mix_check names the collision of two parts that share a band', async () => {
    const { context } = await world();
    const out = await makeMixCheck(context).run({});
    expect(out.instances).toEqual(['Drums', 'Music', 'Pad', 'Lead', 'Master']);
    expect(out.collisions[0]).toMatchObject({ who: ['Lead', 'Pad'], fix: 'mirror_eq' });
    expect(out.tracks.find((t) => t.name === 'Music').silent).toBe(true);
  });

  it('try_move with keep false leaves the mixer and the undo history as they were', async () => {
    const { context } = await world();
    const before = await mixer();
    const { undo_steps: history, journal: earlier } = await at.live.op('journal');
    const out = await makeTryMove(context).run({ moves: [{ track_name: 'Pad', volume_db: -8 }, { track_name: 'Lead', mute: true }], keep: false });
    expect(out.kept).toBe(false);
    expect(out.change.parts.Pad.loudness_db).toBe(-8);
    expect(await mixer()).toEqual(before);
    // Live keeps each put-back as a step of its own: the moves and their put-backs, nothing else.
    const journal = await at.live.op('journal');
    expect(journal.undo_steps - history).toBe(4);
    expect(journal.journal.slice(earlier.length).filter(([event]) => event === 'change').map(([, what]) => what))
      .toEqual(['Track Volume value', 'Track.mute', 'Track.mute', 'Track Volume value']);
  });

  it('mix_contribution leaves a muted group muted, lists it, and puts Main\'s compressor back on', async () => {
    const { context, exchange } = await world();
    const before = await mixer();
    const out = await makeMixContribution(context).run({ seconds: 3, play_from_bar: 1 });
    expect(out.not_playing).toEqual(['Music']);
    expect(out.parts.map((p) => p.part)).toEqual(['Drums', 'A-Reverb']);
    expect(out.parts[0].adds).toContain('kick-bass');
    expect(out.master_bypassed_while_measuring).toEqual(['Compressor']);
    expect(await mixer()).toEqual(before);
    expect(exchange.folders.snapshots.size).toBe(0);
  });
});
