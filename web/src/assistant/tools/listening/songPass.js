// song_pass: plays the arrangement once through and judges it by section.
import { isObject, list } from '../../../bridge/read.js';
import { powerSum, round1 } from '../../mix/readings.js';
import { judgeSections } from '../../mix/sections.js';
import { busFile, liveReadings } from '../../plexarium/liveFiles.js';
import { NO_INSTANCE } from '../../plexarium/texts.js';
import { pageClock } from '../shared/clock.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { defineTool } from '../framework/assistantTool.js';
import { busOf, clamp, restoring, storeOf } from './common.js';
import { BUS_READ_NOTHING, NO_SECTIONS, overCap } from './texts.js';

const BLOCK_BARS = 8;
const POLL_MS = 400;
const levelOf = (band) => (typeof band?.db === 'number' && Number.isFinite(band.db) ? band.db : -140);
const bar = (x) => { const n = numberOr(x, null); return n === null ? null : Math.round(n); };

function given(raw) {
  return list(raw).filter(isObject).map((s, n) => ({ name: textOr(s.name).trim() || `section ${n + 1}`, from: bar(s.from_bar), to: bar(s.to_bar) }))
    .filter((s) => s.from !== null && s.to !== null && s.to >= s.from);
}

function fromLocators(locators, barLength, end) {
  const cues = list(locators).filter((l) => typeof l?.time === 'number').sort((a, b) => a.time - b.time);
  return cues.map((cue, n) => {
    const from = Math.round(cue.time / barLength) + 1;
    const to = n + 1 < cues.length ? Math.round(cues[n + 1].time / barLength) : end;
    return { name: textOr(cue.name).trim() || `section ${n + 1}`, from, to: Math.max(to, from) };
  });
}

function blocks(from, to) {
  const out = [];
  for (let a = from; a <= to; a += BLOCK_BARS) {
    const b = Math.min(to, a + BLOCK_BARS - 1);
    out.push({ name: `bars ${a}-${b}`, from: a, to: b });
  }
  return out;
}

function sampleOf(file, all) {
  const meters = isObject(file.meters) ? file.meters : {};
  const parts = {};
  for (const other of all) if (other !== file) parts[other.instance] = round1(powerSum(list(other.bands).map(levelOf)));
  return {
    bar: file.transport?.bar,
    lufsMomentary: meters.lufs?.momentary,
    lufsShort: meters.lufs?.short,
    crestDb: meters.crestDb,
    correlation: meters.correlation,
    bands: Object.fromEntries(list(file.bands).filter((b) => typeof b?.name === 'string').map((b) => [b.name, levelOf(b)])),
    parts,
  };
}

export const makeSongPass = (context) => defineTool({
  name: 'song_pass',
  description: "Play the arrangement through once (or the given bars) and judge it section by section from Plexarium on the bus: loudness shape, drops that do not lift, parts entering and leaving, stretches where nothing changes. Sections come from the input, else Live's locators, else 8-bar blocks. It plays in real time: leave Live alone while it plays.",
  input_schema: {
    type: 'object',
    properties: {
      sections: {
        type: 'array',
        items: { type: 'object', properties: { name: { type: 'string' }, from_bar: { type: 'integer' }, to_bar: { type: 'integer' } }, required: ['from_bar', 'to_bar'] },
      },
      from_bar: { type: 'integer', minimum: 1 },
      to_bar: { type: 'integer', minimum: 1 },
      bus: { type: 'string', description: "The mix-bus Plexarium instance's name, when it is not called master or main." },
      bars_per_block: { type: 'integer', description: "the grain for 'nothing changes' (default 4)" },
      max_minutes: { type: 'number', description: 'Longest pass to play, 1-20 minutes (default 8).' },
    },
  },
  async run(input) {
    const { cmd } = context;
    const store = storeOf(context);
    const clock = context.clock ?? pageClock;
    const files = await liveReadings(store, clock);
    if (!files.length) throw new Error(NO_INSTANCE);
    const busName = busFile(files, busOf(input)).instance;
    const session = await cmd('get_session_info', {});
    const numerator = numberOr(session?.signature_numerator, 4) || 4;
    const denominator = numberOr(session?.signature_denominator, 4) || 4;
    const barLength = (numerator * 4) / denominator;
    const tempo = numberOr(session?.tempo, 120) || 120;
    const songBars = Math.max(1, Math.ceil(numberOr(session?.song_length, 0) / barLength));
    const first = bar(input?.from_bar);
    const last = bar(input?.to_bar);
    let sections = given(input?.sections);
    if (!sections.length) {
      const locators = list((await cmd('get_locators', {}).catch(() => null))?.locators);
      sections = locators.length ? fromLocators(locators, barLength, last ?? songBars) : blocks(first ?? 1, last ?? songBars);
    }
    sections = sections.map((s) => ({ ...s, from: Math.max(s.from, first ?? s.from), to: Math.min(s.to, last ?? s.to) })).filter((s) => s.to >= s.from);
    if (!sections.length) throw new Error(NO_SECTIONS);
    const a = Math.min(...sections.map((s) => s.from));
    const b = Math.max(...sections.map((s) => s.to));
    const seconds = ((b - a + 1) * barLength * 60) / tempo;
    const cap = clamp(numberOr(input?.max_minutes, 8), 1, 20);
    if (seconds > cap * 60) throw new Error(overCap(a, b, Math.round(seconds / 60), tempo, cap));

    const samples = await restoring(cmd, async (back) => {
      await cmd('set_song', { back_to_arranger: false }).catch(() => undefined);
      if (session?.loop === true) back.add('the loop switch', 'set_loop', { on: true });
      await cmd('set_loop', { on: false }).catch(() => undefined);
      back.add('playback', 'stop_playback', {});
      await cmd('play_from', { beats: (a - 1) * barLength });
      await clock.sleep(1200);
      const got = [];
      let seen = null;
      const end = clock.now() + (seconds + 15) * 1000;
      while (clock.now() < end) {
        const all = await liveReadings(store, clock);
        const bus = all.find((f) => f.instance === busName);
        if (bus && bus.updated !== seen) {
          seen = bus.updated;
          if (bus.transport?.playing !== true || !(numberOr(bus.transport?.bar, 0) <= b)) break;
          got.push(sampleOf(bus, all));
        }
        await clock.sleep(POLL_MS);
      }
      return { got };
    });
    if (!samples.got.length) throw new Error(BUS_READ_NOTHING);
    const block = numberOr(input?.bars_per_block, 4);
    const out = { bus: busName, bars: `${a}-${b}`, readings: samples.got.length, ...judgeSections(samples.got, sections, block) };
    if (samples.put_back_failed) out.put_back_failed = samples.put_back_failed;
    return out;
  },
});
