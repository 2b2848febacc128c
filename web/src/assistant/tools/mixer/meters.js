// meters: Live's output meters sampled for a few seconds, summed per track.
import { list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { fitsRoom } from '../shared/fitResult.js';
import { numberOr } from '../shared/inputs.js';
import { integer, number } from '../shared/schemaParts.js';

const EVERY_MS = 150;
const round3 = (x) => Math.round(x * 1000) / 1000;

function meterOf() {
  const meter = { sum: 0, peak: 0, count: 0 };
  return {
    add(level) {
      meter.sum += level;
      meter.peak = Math.max(meter.peak, level);
      meter.count += 1;
    },
    read: () => ({ average: round3(meter.count ? meter.sum / meter.count : 0), peak: round3(meter.peak) }),
    silent: () => meter.peak <= 0,
  };
}

// Many sounding tracks: the rows shorten to text lines, then the quietest
// go, counted, so the reply reaches the model whole.
const LINES = 'tracks is shortened to "index:name average/peak" to fit the reply.';
const quietest = (n) => `tracks is shortened to "index:name average/peak", and the ${n} quietest sounding tracks are left out, to fit the reply.`;
function fitMeters(result) {
  if (fitsRoom(result)) return result;
  const lines = result.tracks.map((t) => `${t.index}:${t.name} ${t.average}/${t.peak}`);
  let kept = lines.length;
  const shaped = () => ({ ...result, tracks: lines.slice(0, kept), fitted: kept < lines.length ? quietest(lines.length - kept) : LINES });
  while (kept > 0 && !fitsRoom(shaped())) kept -= 1;
  return shaped();
}

export const makeMeters = ({ cmd, clock }) => defineTool({
  name: 'meters',
  description: 'Listens to Live\'s output meters for seconds (2; 0.25 to 10) and reports the average and peak level of Main and of each track that made sound, loudest first, plus how many were silent. Levels are Live\'s meter scale 0-1; silence reads 0. Live must be playing for anything to show.',
  input_schema: {
    type: 'object',
    properties: { seconds: number('0.25 to 10'), track_index: integer('only this track') },
  },
  showsTrackIndices: true,
  run: async (input) => {
    const seconds = Math.min(10, Math.max(0.25, numberOr(input.seconds, 2)));
    const only = typeof input.track_index === 'number' ? input.track_index : null;
    const names = list((await cmd('get_tracks', {}))?.tracks).map((t, at) => String(t?.name ?? `Track ${at}`));
    const tracks = new Map();
    const master = meterOf();
    let playing = false;
    const end = clock.now() + seconds * 1000;
    do {
      const reply = await cmd('get_all_meters', {});
      playing ||= reply?.is_playing === true;
      for (const track of list(reply?.tracks)) {
        const index = numberOr(track?.index, -1);
        if (only !== null && index !== only) continue;
        if (!tracks.has(index)) tracks.set(index, meterOf());
        tracks.get(index).add(numberOr(track?.level, 0));
      }
      master.add(numberOr(reply?.master, 0));
      await clock.sleep(EVERY_MS);
    } while (clock.now() < end);
    const rows = [...tracks].map(([index, meter]) => ({ index, name: names[index] ?? `Track ${index}`, ...meter.read(), meter }));
    const kept = rows.filter((row) => only !== null || !row.meter.silent());
    kept.sort((a, b) => b.average - a.average);
    return fitMeters({
      playing,
      seconds,
      master: master.read(),
      tracks: kept.map(({ meter, ...row }) => row),
      silent: rows.filter((row) => row.meter.silent()).length,
    });
  },
});
