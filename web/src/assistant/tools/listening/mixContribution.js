// mix_contribution: what each part adds to the bus, measured by capturing
// the bus with and without it.
import { list } from '../../../bridge/read.js';
import { partContributions } from '../../mix/contributions.js';
import { bandLevels, BANDS, FLOOR_DB, round1 } from '../../mix/readings.js';
import { requestCapture } from '../../plexarium/capture.js';
import { busFile, liveReadings } from '../../plexarium/liveFiles.js';
import { NO_INSTANCE } from '../../plexarium/texts.js';
import { pageClock } from '../shared/clock.js';
import { flagOr, numberOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, clamp, names, pick, restoring, sectionOf, startMeasuring, storeOf } from './common.js';
import { lowMids, noParts, SPREAD_WARNING } from './texts.js';
import { fitResult } from '../shared/fitResult.js';

const KEEP_ON = /span|utility|stereogain|youlean|spectrum|analy|tessiva/i;
const SOUNDING = 0.01;
const SPREAD_LIMIT = 1.5;

// The parts: the named tracks and returns, else the top-level groups and every return.
function partsOf(tracks, wanted) {
  const all = [
    ...list(tracks?.tracks).map((t) => ({ record: t, address: { track_index: t.index }, meter: ['tracks', t.index] })),
    ...list(tracks?.returns).map((t) => ({ record: t, address: { return_index: t.index }, meter: ['returns', t.index] })),
  ];
  if (wanted.length) {
    const asked = new Set(wanted.map((n) => n.toLowerCase()));
    return all.filter((p) => asked.has(String(p.record.name ?? '').toLowerCase()));
  }
  return all.filter(({ record }) => record.kind === 'return'
    || (record.is_group === true && !record.group && String(record.name ?? '').toLowerCase() !== 'chains'));
}

// Main's switched-on devices in front of its Plexarium, but meters and gain tools.
function masterDevices(master) {
  const devices = list(master?.devices);
  const sibling = devices.findIndex((d) => String(d?.name ?? '').toLowerCase().includes('plexarium'));
  return (sibling < 0 ? devices : devices.slice(0, sibling))
    .filter((d) => d?.active === true && !KEEP_ON.test(`${d.name ?? ''} ${d.class_name ?? ''}`));
}

async function loudest(cmd, parts, clock) {
  const highest = new Map(parts.map((p) => [p, 0]));
  for (let n = 0; n < 8; n += 1) {
    if (n) await clock.sleep(150);
    const meters = await cmd('get_all_meters', {});
    for (const part of parts) {
      const [kind, index] = part.meter;
      const level = list(meters?.[kind]).find((m) => m?.index === index)?.level;
      if (typeof level === 'number' && level > highest.get(part)) highest.set(part, level);
    }
  }
  return highest;
}

function spreadsOf(full, again) {
  const a = bandLevels(full);
  const b = bandLevels(again);
  return Object.fromEntries(BANDS.map(({ name }) => [name, a[name] <= FLOOR_DB || b[name] <= FLOOR_DB ? 0 : Math.abs(a[name] - b[name])]));
}

// On a large set the per-part details shorten until the result fits whole:
// the regions go first, then the verdicts of the parts that add nothing (they
// are named in adds_nothing), then every verdict but the named adds.
const QUIET = (names) => (names.length ? { adds_nothing: names } : {});
const addsNothing = (c) => c.adds.length === 0 && c.cancels.length === 0;
const fitContribution = (out) => fitResult(out, [
  { fold: (r) => ({ ...r, parts: r.parts.map(({ regions, ...rest }) => rest) }), note: 'parts is shortened to what each part adds and cancels, without its regions, to fit the reply.' },
  {
    fold: (r) => ({ ...r, parts: r.parts.filter((c) => !addsNothing(c)), ...QUIET(r.parts.filter(addsNothing).map((c) => c.part)) }),
    note: 'parts keeps the parts that add or cancel something, and adds_nothing names the rest, to fit the reply.',
  },
  {
    fold: (r) => ({ ...r, parts: r.parts.map(({ part, adds, cancels }) => ({ part, adds, cancels })) }),
    note: 'parts keeps only what each part that adds or cancels something does there (no verdicts), and adds_nothing names the rest, to fit the reply.',
  },
]);

export const makeMixContribution = (context) => defineTool({
  name: 'mix_contribution',
  description: "Measure what each part adds to the mix bus, band by band: Plexarium on the bus captures the section with everything, then without each part in turn (muted), then everything again to see how much two identical passes differ. Finds parts that add nothing, parts that cancel, and who carries the low-mids. Live must be playing (or pass range or play_from_bar); it takes about (parts + 2) × seconds. Mutes and Main's devices are put back.",
  input_schema: {
    type: 'object',
    properties: {
      parts: { type: 'array', items: { type: 'string' }, description: 'track or return names (default: top-level groups and every return)' },
      seconds: { type: 'number', description: 'Length of each capture, 3-30 s (default: the loop with range loop, else 16).' },
      keep_master: { type: 'boolean', description: "Leave Main's devices on while measuring." },
      ...pick(['bus', 'range', 'play_from_bar']),
    },
  },
  async run(input) {
    const { cmd } = context;
    const store = storeOf(context);
    const clock = context.clock ?? pageClock;
    const options = sectionOf(input);
    delete options.listen_seconds;
    const files = await liveReadings(store, clock);
    if (!files.length) throw new Error(NO_INSTANCE);
    const bus = busFile(files, busOf(input)).instance;
    let seconds = numberOr(input?.seconds, null);
    if (seconds === null && options.range === 'loop') {
      const session = await cmd('get_session_info', {});
      const length = numberOr(session?.loop_length, 0);
      if (length > 0) seconds = (length * 60) / (numberOr(session?.tempo, 120) || 120);
    }
    seconds = clamp(seconds ?? 16, 3, 30);
    const wanted = names(input?.parts);
    const tracks = await cmd('get_tracks', {});
    const parts = partsOf(tracks, wanted);
    if (!parts.length) throw new Error(noParts(wanted));
    const capture = (name) => requestCapture(store, bus, name, seconds, false, { clock, randomUUID: context.randomUUID });

    return restoring(cmd, async (back) => {
      const bypassed = flagOr(input?.keep_master) ? [] : masterDevices(tracks?.master);
      for (const device of bypassed) {
        back.add(`Main's ${device.name}`, 'set_device_enabled', { track_index: -1, device_index: device.index, enabled: true });
        await cmd('set_device_enabled', { track_index: -1, device_index: device.index, enabled: false });
      }
      await startMeasuring(cmd, options, back);
      await clock.sleep(1500);
      const levels = await loudest(cmd, parts, clock);
      const playing = parts.filter((p) => p.record.muted !== true && levels.get(p) > SOUNDING);
      const full = await capture('Tessiva contribution: full');
      const without = [];
      for (const part of playing) {
        const name = part.record.name;
        const unmute = back.add(`the mute of ${name}`, 'set_track_mute', { ...part.address, mute: false });
        await cmd('set_track_mute', { ...part.address, mute: true });
        await clock.sleep(400);
        without.push({ part: name, bus: await capture(`Tessiva contribution: without ${name}`) });
        await back.settle(unmute);
      }
      const again = await capture('Tessiva contribution: full again');
      const spreads = spreadsOf(full, again);
      const spread = round1(Math.max(...Object.values(spreads)));
      const contributions = partContributions(full, without, spreads);
      const adds = contributions.filter((c) => c.regions['low-mid'] >= 1.5)
        .sort((a, b) => b.regions['low-mid'] - a.regions['low-mid']).map((c) => `${c.part} +${c.regions['low-mid']} dB`);
      const out = { bus, seconds: round1(seconds) };
      if (bypassed.length) out.master_bypassed_while_measuring = bypassed.map((d) => d.name);
      out.repeat_spread_db = spread;
      if (spread > SPREAD_LIMIT) out.warning = SPREAD_WARNING;
      const cancelling = contributions.filter((c) => c.cancels.length).map((c) => c.verdict);
      if (cancelling.length) out.cancelling = cancelling;
      out.low_mids = lowMids(adds);
      out.parts = contributions;
      const silent = parts.filter((p) => !playing.includes(p)).map((p) => p.record.name);
      if (silent.length) out.not_playing = silent;
      return fitContribution(out);
    });
  },
});
