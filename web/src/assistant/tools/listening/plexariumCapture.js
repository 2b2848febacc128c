// plexarium_capture: a new snapshot of a few seconds, or of bars played
// from Live; it stays in the snapshots folder as a reference.
import { checkPart } from '../../mix/partCheck.js';
import { liveReadings, readJson } from '../../plexarium/liveFiles.js';
import { findSnapshot, snapshotReading } from '../../plexarium/snapshots.js';
import { captureFailed, NO_INSTANCE } from '../../plexarium/texts.js';
import { pageClock } from '../shared/clock.js';
import { flagOr, numberOr, textOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { clamp, restoring, storeOf } from './common.js';
import { noTakerOfRequest, UNFINISHED } from './texts.js';

const POLL_MS = 400;
const MARGIN_S = 30;
const defaultIds = () => globalThis.crypto.randomUUID();

export const makePlexariumCapture = (context) => defineTool({
  name: 'plexarium_capture',
  description: 'Have Plexarium capture a new snapshot (kept as a reference): seconds (2-120, default 10) of what plays now, or the bars from_bar to to_bar (with play, Tessiva plays them from Live). Returns its loudness and reading.',
  input_schema: {
    type: 'object',
    properties: {
      name: { type: 'string', description: "The snapshot's name." },
      seconds: { type: 'number', description: 'Length to capture, 2-120 s (default 10).' },
      from_bar: { type: 'integer', minimum: 1 },
      to_bar: { type: 'integer', minimum: 1 },
      target: { type: 'string', description: 'The Plexarium instance to capture on (default: whichever takes it).' },
      play: { type: 'boolean', description: 'Play from from_bar in Live while capturing.' },
    },
    required: ['name'],
  },
  async run(input) {
    const store = storeOf(context);
    const clock = context.clock ?? pageClock;
    const cmd = context.cmd;
    const name = textOr(input?.name).trim();
    if (!name) throw new Error('name is the snapshot\'s name');
    if (!(await liveReadings(store, clock)).length) throw new Error(NO_INSTANCE);
    const target = textOr(input?.target).trim();
    const from = numberOr(input?.from_bar, null);
    const to = numberOr(input?.to_bar, null);
    const bars = from !== null && to !== null && from >= 1 && to >= from ? { fromBar: Math.round(from), toBar: Math.round(to) } : null;
    const seconds = clamp(numberOr(input?.seconds, 10), 2, 120);
    const id = (context.randomUUID ?? defaultIds)();
    return restoring(cmd, async (back) => {
      let tempo = 120;
      const request = { id, target, name, ...(bars ?? { seconds }) };
      if (bars && flagOr(input?.play)) {
        const session = await cmd('get_session_info', {});
        tempo = numberOr(session?.tempo, 120) || 120;
        if (session?.is_playing !== true) back.add('playback', 'stop_playback', {});
        await store.write('requests', `${id}.json`, JSON.stringify(request));
        await cmd('play_from', { beats: (bars.fromBar - 1) * 4 });
      } else {
        await store.write('requests', `${id}.json`, JSON.stringify(request));
      }
      const expected = bars ? ((bars.toBar - bars.fromBar + 1) * 4 * 60) / tempo : seconds;
      const deadline = clock.now() + (expected + MARGIN_S) * 1000;
      while (clock.now() < deadline) {
        const done = await readJson(store, 'requests', `${id}.done.json`);
        if (done) {
          await store.remove('requests', `${id}.done.json`);
          if (done.ok !== true) throw new Error(captureFailed(typeof done.error === 'string' ? done.error : ''));
          const file = await findSnapshot(store, typeof done.snapshot === 'string' && done.snapshot ? done.snapshot : name);
          const reading = snapshotReading(file);
          return { snapshot: file.name, source: file.source ?? null, lufs: reading.lufs, reading: checkPart(reading) };
        }
        await clock.sleep(POLL_MS);
      }
      if ((await store.read('requests', `${id}.json`)) !== null) {
        await store.remove('requests', `${id}.json`);
        throw new Error(noTakerOfRequest(target));
      }
      throw new Error(UNFINISHED);
    });
  },
});
