// node tests/plexarium/listening.mjs <plexarium_exchange_cli>: the listening
// tools end to end in real time: the real tessivaPlexarium and real folders
// in a temporary HOME, the fake publisher as its own program there following
// the fake Live's mixer, and the real Remote Script in that fake Live.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { fixturePath, startFakeLive } from '../fakes/liveKit/fakeLive.js';
import { scriptTransport } from '../fakes/liveKit/scriptTransport.js';
import { LISTENING_INSTANCES, LISTENING_SET } from '../fakes/plexarium/listeningSet.js';
import { plexariumFiles } from '../../src/assistant/plexarium/files.js';
import { liveReadings } from '../../src/assistant/plexarium/liveFiles.js';
import { makeAssistantCommand } from '../../src/assistant/tools/framework/assistantCommand.js';
import { makeMixCheck } from '../../src/assistant/tools/listening/mixCheckTool.js';
import { makeMixContribution } from '../../src/assistant/tools/listening/mixContribution.js';
import { makeTryMove } from '../../src/assistant/tools/listening/tryMove.js';
import { pageClock } from '../../src/assistant/tools/shared/clock.js';
import { exchangeKit, until } from './exchangeKit.mjs';

const { nativeFunction, publisher, close } = await exchangeKit(process.argv[2]);
const live = await startFakeLive({ set: fixturePath(LISTENING_SET) });
const transport = await scriptTransport(live.scriptPort);
const mixer = async () => {
  const { ok, beats, ...rest } = await live.op('mixer');
  return rest;
};

try {
  const store = plexariumFiles(nativeFunction());
  await publisher({ live_control_port: live.controlPort, instances: LISTENING_INSTANCES });
  await until('every instance', async () => (await liveReadings(store)).length === LISTENING_INSTANCES.length);
  const context = { cmd: makeAssistantCommand(transport.send), clock: pageClock, store, randomUUID };

  const checked = await makeMixCheck(context).run({});
  assert.deepEqual(checked.collisions[0].who, ['Lead', 'Pad'], 'mix_check names the clash of the two parts sharing the low mids');
  assert.equal(checked.collisions[0].fix, 'mirror_eq');

  const before = await mixer();
  const { undo_steps: steps, journal: earlier } = await live.op('journal');
  const tried = await makeTryMove(context).run({ moves: [{ track_name: 'Pad', volume_db: -8 }], keep: false, listen_seconds: 3 });
  assert.equal(tried.kept, false);
  assert.ok(tried.change.parts.Pad.loudness_db <= -7, `Pad read ${tried.change.parts.Pad?.loudness_db} dB quieter during the move`);
  assert.deepEqual(await mixer(), before, 'try_move with keep false leaves the mixer as it was');
  const journal = await live.op('journal');
  assert.deepEqual(journal.journal.slice(earlier.length).filter(([event]) => event === 'change').map(([, what]) => what),
    ['Track Volume value', 'Track Volume value'], 'the history holds the move and its put-back, nothing else');
  assert.equal(journal.undo_steps - steps, 2);

  const playing = await makeMixContribution(context).run({ seconds: 3, play_from_bar: 1 });
  assert.deepEqual(playing.not_playing, ['Music'], 'the muted group is listed, not measured');
  assert.deepEqual(playing.parts.map((p) => p.part), ['Drums', 'A-Reverb']);
  assert.ok(playing.parts[0].adds.includes('kick-bass'), JSON.stringify(playing.parts[0]));
  assert.deepEqual(await mixer(), { ...before, playing: false }, 'mutes and Main\'s devices as they were, playback stopped');
  assert.deepEqual(await store.list('snapshots'), [], 'the measuring captures are removed');
  assert.deepEqual(await store.list('requests'), []);
  console.log('plexarium listening: ok');
} finally {
  transport.close();
  await live.stop();
  await close();
}
