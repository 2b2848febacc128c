// duck_check: whether each sidechained group ducks under its key, measured
// by silencing the key (Live cannot report a sidechain's source).
import { list } from '../../../bridge/read.js';
import { dbOfPower, mean, power, powerSum, round1 } from '../../mix/readings.js';
import { liveReadings } from '../../plexarium/liveFiles.js';
import { pageClock } from '../shared/clock.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { clamp, names, pick, restoring, same, sectionOf, startMeasuring, storeOf } from './common.js';
import { ducks, noDucking, noKey, noneMeasured, NO_SIDECHAIN, NOT_MEASURED, NOT_PLAYING_HERE } from './texts.js';

const COMPRESSORS = new Set(['Compressor2', 'GlueCompressor']);
const SAMPLE_MS = 250;
const QUIET_DB = -90;

function keyOf(tracks, key) {
  if (key) return tracks.find((t) => same(t.name, key)) ?? null;
  return tracks.find((t) => /drums low|kick/i.test(String(t.name ?? ''))) ?? null;
}

async function sidechained(cmd, tracks) {
  const found = [];
  for (const track of tracks) {
    for (const device of list(track.devices)) {
      if (!COMPRESSORS.has(device?.class_name) || device.active !== true) continue;
      const parameters = list((await cmd('get_device_parameters', { track_index: track.index, device_index: device.index }))?.parameters);
      if (parameters.some((p) => p?.name === 'S/C On' && String(p.display ?? '').trim() === 'On')) {
        found.push(track.name);
        break;
      }
    }
  }
  return found;
}

// Members under a group, through nested groups.
function membersOf(tracks, group) {
  const under = new Set([group.name]);
  const members = [];
  for (const track of tracks) {
    if (track.group && under.has(track.group)) {
      members.push(track);
      if (track.is_group) under.add(track.name);
    }
  }
  return members;
}

// Per instance name, its mean power over the new readings of seconds (the first left out when there are more).
async function sample(store, clock, seconds) {
  const seen = new Map();
  const samples = new Map();
  const end = clock.now() + seconds * 1000;
  while (clock.now() < end) {
    for (const file of await liveReadings(store, clock)) {
      const name = String(file.instance ?? '').toLowerCase();
      if (seen.get(name) === file.updated) continue;
      seen.set(name, file.updated);
      const level = powerSum(list(file.bands).map((b) => (typeof b?.db === 'number' ? b.db : -140)));
      samples.set(name, [...(samples.get(name) ?? []), power(level)]);
    }
    await clock.sleep(SAMPLE_MS);
  }
  return (name) => {
    const own = samples.get(name.toLowerCase()) ?? [];
    const used = own.length > 1 ? own.slice(1) : own;
    return used.length ? dbOfPower(mean(used)) : null;
  };
}

export const makeDuckCheck = (context) => defineTool({
  name: 'duck_check',
  description: "Measure whether the sidechained groups duck under the key (kick or drums low by default): Plexarium on each group is read with the key playing and with it silenced. Live cannot report a sidechain's source, so this measures instead. Live must be playing (or pass range or play_from_bar).",
  input_schema: {
    type: 'object',
    properties: {
      key: { type: 'string', description: 'The key track (default: the first called kick or drums low).' },
      tracks: { type: 'array', items: { type: 'string' }, description: 'Groups to test (default: those with a switched-on sidechained compressor).' },
      seconds: { type: 'number', description: 'Seconds to read with and without the key, 2-20 (default 4).' },
      ...pick(['range', 'play_from_bar']),
    },
  },
  async run(input) {
    const { cmd } = context;
    const store = storeOf(context);
    const clock = context.clock ?? pageClock;
    const options = sectionOf(input);
    delete options.listen_seconds;
    const tracks = list((await cmd('get_tracks', {}))?.tracks);
    const asked = textOr(input?.key).trim();
    const key = keyOf(tracks, asked);
    if (!key) throw new Error(noKey(asked));
    const named = names(input?.tracks);
    const groups = (named.length ? named : await sidechained(cmd, tracks)).filter((g) => !same(g, key.name));
    if (!groups.length) throw new Error(NO_SIDECHAIN);
    const instances = (await liveReadings(store, clock)).map((file) => String(file.instance ?? ''));
    const measured = groups.filter((g) => instances.some((i) => same(i, g)));
    const notMeasured = groups.filter((g) => !measured.includes(g));
    if (!measured.length) throw new Error(noneMeasured(groups));
    const seconds = clamp(numberOr(input?.seconds, 4), 2, 20);

    return restoring(cmd, async (back) => {
      await startMeasuring(cmd, options, back);
      await clock.sleep(1200);
      const withKey = await sample(store, clock, seconds);
      const undo = [];
      if (key.is_group) {
        for (const member of membersOf(tracks, key).filter((t) => t.muted !== true)) {
          undo.push(back.add(`the mute of ${member.name}`, 'set_track_mute', { track_index: member.index, mute: false }));
          await cmd('set_track_mute', { track_index: member.index, mute: true });
        }
      } else {
        // Live taps a sidechain before the mute, so the key's own sound is switched off.
        const device = list(key.devices).find((d) => d?.active === true);
        if (device) {
          undo.push(back.add(`${device.name} on ${key.name}`, 'set_device_enabled', { track_index: key.index, device_index: device.index, enabled: true }));
          await cmd('set_device_enabled', { track_index: key.index, device_index: device.index, enabled: false });
        }
      }
      await clock.sleep(600);
      const withoutKey = await sample(store, clock, seconds);
      for (const step of undo.reverse()) await back.settle(step);
      const results = measured.map((track) => {
        const was = withKey(track);
        const now = withoutKey(track);
        if (was === null || now === null || now < QUIET_DB) return { track, verdict: NOT_PLAYING_HERE };
        const gain = round1(now - was);
        return { track, gain_reduction_db: gain, verdict: gain >= 0.5 ? ducks(key.name, gain) : noDucking(key.name) };
      });
      const out = { key: key.name, seconds_each: seconds, results };
      if (notMeasured.length) Object.assign(out, { not_measured: notMeasured, note: NOT_MEASURED });
      return out;
    });
  },
});
