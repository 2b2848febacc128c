// A small set and the sibling analyser listening to it, for the listening
// tools' tests. The set answers in the Remote Script's shapes through the
// kit's recorder; each Plexarium instance publishes a fixed third-octave
// curve that follows its track: scaled by the fader, silent when the track
// or a group above it is muted or its first device is off, bent by each
// switched-on EQ Eight band, and the bus is the power sum of the parts.
// One clock drives both; every wait it is asked for is kept in slept.
//
//   const w = listeningWorld({ tracks, returns, master, instances });
//   w.failNext('set_track_mute', 2)  // the 2nd mute from now is refused
import { commandRecorder } from '../liveKit/recorder.js';
import { makeAssistantCommand } from '../../../src/assistant/tools/framework/assistantCommand.js';
import { plexariumFiles } from '../../../src/assistant/plexarium/files.js';
import { fakePublisher } from './fakePublisher.js';
import { memoryExchange } from './memoryExchange.js';
import { memoryStore } from './publisherStores.js';
import { SILENT_DB, bandBend, busOf } from './mixerCurves.js';

const START = 1_000_000;
const UNITY = 0.85;
const dbOfRaw = (raw) => Math.round(40 * Math.log10(raw / UNITY) * 100) / 100 || 0;
const rawOf = (db) => UNITY * 10 ** (db / 40);

export const eqEight = (name = 'EQ Eight', bands = {}) => ({
  name, class_name: 'Eq8', active: true,
  parameters: Array.from({ length: 8 }, (_, i) => i + 1).flatMap((n) => [
    { name: `${n} Filter On A`, value: bands[n] ? 1 : 0 },
    { name: `${n} Filter Type A`, value: 3 },
    { name: `${n} Frequency A`, value: bands[n]?.hz ?? 1000 },
    { name: `${n} Gain A`, value: bands[n]?.db ?? 0 },
    { name: `${n} Resonance A`, value: bands[n]?.q ?? 0.7 },
  ]),
});
export const compressor = (sidechain = true, name = 'Compressor') => ({
  name, class_name: 'Compressor2', active: true, parameters: [{ name: 'Device On', value: 1 }, { name: 'S/C On', value: sidechain ? 1 : 0 }],
});
export const plugin = (name, class_name = 'PluginDevice') => ({ name, class_name, active: true, parameters: [{ name: 'Device On', value: 1 }] });

const displayOf = (p) => (p.name === 'S/C On' ? (p.value >= 0.5 ? 'On' : 'Off') : /Gain/.test(p.name) ? `${Number(p.value).toFixed(1)} dB` : /Frequency/.test(p.name) ? `${p.value} Hz` : String(p.value));

// A track's EQ Eight bands as the curves take them.
const bandsOf = (devices) => devices.filter((d) => d.class_name === 'Eq8' && d.active).flatMap((device) => {
  const v = (n, name) => device.parameters.find((p) => p.name === `${n} ${name} A`)?.value;
  return [1, 2, 3, 4, 5, 6, 7, 8].map((n) => ({ on: v(n, 'Filter On') >= 0.5, hz: v(n, 'Frequency'), gain: v(n, 'Gain'), q: v(n, 'Resonance') }));
});

// tracks [{name, is_group?, group?, muted?, volume_db?, devices?}], returns
// likewise, master {devices}; instances [{id, name, of (track name) or bus:
// true, db, tilt?: (hz, seconds) → dB, transientDb?, key?, ducks?: {key, db}:
// that much lower while the key track sounds}].
const withFader = (t) => ({ ...t, volume: rawOf(t.volume_db) });

export function listeningWorld({ tracks = [], returns = [], master = { devices: [] }, instances = [], session = {}, locators = null, meters = null, heard = true } = {}) {
  const exchange = memoryExchange();
  const set = {
    tracks: tracks.map((t) => withFader({ muted: false, volume_db: 0, devices: [], ...t })),
    returns: returns.map((t) => withFader({ muted: false, volume_db: 0, devices: [], ...t })),
    master: { name: 'Main', muted: false, volume_db: 0, devices: [], ...master },
    session: { tempo: 120, signature_numerator: 4, signature_denominator: 4, song_length: 80, loop: false, loop_start: 0, loop_length: 0, is_playing: true, ...session },
    playFrom: null, // {beats, at}
  };
  const failures = new Map();
  // A track's sound stops when a device that was on at the start is switched off.
  const wasOn = new Map([...set.tracks, ...set.returns].map((t) => [t, t.devices.filter((d) => d.active && d.class_name !== 'Eq8' && !/plexarium/i.test(d.name))]));
  const firstOff = (t) => (wasOn.get(t) ?? []).some((d) => !d.active);
  let publisher = null;
  const now = () => publisher.clock.now();
  const find = (name) => [...set.tracks, ...set.returns].find((t) => t.name === name);
  const silenced = (track) => {
    for (let t = track; t; t = t.group ? set.tracks.find((g) => g.name === t.group) : null) if (t.muted) return true;
    return firstOff(track);
  };
  // A sidechain hears the key after its devices and before its mute.
  const keySounds = (name) => {
    const key = find(name);

    if (!key?.is_group) return Boolean(key) && !firstOff(key);
    const under = new Set([key.name]);
    const members = set.tracks.filter((t) => t.group && under.has(t.group) && (t.is_group ? under.add(t.name) : true));
    return members.some((t) => !t.is_group && !t.muted && !firstOff(t));
  };
  // What of a part's level does not depend on the frequency, worked out once
  // per moment of the clock and state of the set (every command changes the
  // version): a publish asks for it at every third of every part and the bus.
  let version = 0;
  let memoAt = null;
  let memoVersion = -1;
  const memo = new Map();
  const levelOf = (instance) => {
    if (memoAt !== now() || memoVersion !== version) {
      memo.clear();
      memoAt = now();
      memoVersion = version;
    }
    let level = memo.get(instance);
    if (!level) {
      const track = find(instance.of);
      if (!track || silenced(track)) level = { silent: true };
      else {
        const ducked = instance.ducks && keySounds(instance.ducks.key) ? instance.ducks.db : 0;
        level = { db: instance.db - ducked + track.volume_db, bands: bandsOf(track.devices) };
      }
      memo.set(instance, level);
    }
    return level;
  };
  const partDb = (instance, hz, seconds) => {
    const level = levelOf(instance);
    if (level.silent) return SILENT_DB;
    return level.db + (instance.tilt ? instance.tilt(hz, seconds) : 0) + bandBend(level.bands, hz);
  };
  const parts = instances.filter((i) => !i.bus);
  const seconds = () => (now() - START) / 1000;
  const busDb = (hz, s) => busOf(parts.filter((p) => p.sums !== false).map((p) => partDb(p, hz, s)));
  const published = instances.map((instance) => ({
    id: instance.id,
    name: instance.name,
    answer: instance.answer,
    transientDb: instance.transientDb,
    key: instance.key,
    db: 0,
    tilt: instance.bus ? (hz) => busDb(hz, seconds()) : (hz) => partDb(instance, hz, seconds()),
  }));
  const beatsNow = () => (set.playFrom ? set.playFrom.beats + ((now() - set.playFrom.at) / 1000) * (set.session.tempo / 60) : 0);
  const barLength = () => (set.session.signature_numerator * 4) / set.session.signature_denominator;
  publisher = fakePublisher({
    store: memoryStore(exchange),
    instances: published,
    now: START,
    // heard false: the analyser on a bus Live is not playing through.
    transport: () => ({ playing: heard && set.session.is_playing, bar: set.playFrom ? Math.floor(beatsNow() / barLength()) + 1 : 1 }),
  });

  const chainOf = (p) => (typeof p.return_index === 'number' ? set.returns[p.return_index] : p.track_index === -1 ? set.master : set.tracks[p.track_index]);
  const deviceAt = (p) => {
    const device = chainOf(p)?.devices[p.device_index];
    if (!device) throw new Error(`Device ${p.device_index} does not exist`);
    return device;
  };
  const describe = (t, index, kind) => {
    const record = {
      index, kind, name: t.name, muted: t.muted, volume: t.volume ?? UNITY, volume_db: t.volume_db, pan: 0,
      devices: t.devices.map((d, i) => ({ index: i, name: d.name, class_name: d.class_name, active: d.active })),
    };
    if (kind === 'track') {
      record.is_group = t.is_group === true;
      if (t.group) record.group = t.group;
    }
    return record;
  };
  const level = (t) => (silenced(t) ? 0 : 0.6);
  const replies = {
    get_session_info: () => ({ ...set.session }),
    get_selection: () => ({ loop: { on: set.session.loop, start: set.session.loop_start, length: set.session.loop_length }, signature_numerator: set.session.signature_numerator }),
    get_locators: () => (locators ? { locators } : { locators: [] }),
    get_tracks: () => ({ tracks: set.tracks.map((t, i) => describe(t, i, 'track')), returns: set.returns.map((t, i) => describe(t, i, 'return')), master: describe(set.master, -1, 'master') }),
    get_routing: () => ({ tracks: set.tracks.map((t, i) => ({ index: i, name: t.name, sends: [] })), returns: [], master: { sends: [] } }),
    get_all_meters: () => meters ?? ({
      tracks: set.tracks.map((t, index) => ({ index, level: level(t) })),
      returns: set.returns.map((t, index) => ({ index, level: level(t) })),
      master: 0.7,
      is_playing: set.session.is_playing,
    }),
    get_device_parameters: (p) => ({ device: deviceAt(p).name, parameters: deviceAt(p).parameters.map((x, index) => ({ index, ...x, display: displayOf(x) })) }),
    set_device_parameter: (p) => {
      const parameter = deviceAt(p).parameters.find((x) => x.name === p.parameter);
      if (!parameter) throw new Error(`No parameter ${p.parameter}`);
      parameter.value = p.value ?? Number(p.target_display);
      return { device: deviceAt(p).name, parameter: parameter.name, value: parameter.value, display: displayOf(parameter) };
    },
    set_device_enabled: (p) => { deviceAt(p).active = p.enabled; return { enabled: p.enabled }; },
    load_device: (p) => {
      const chain = chainOf(p).devices;
      const at = p.before_device_index >= 0 && p.before_device_index <= chain.length ? p.before_device_index : chain.length;
      chain.splice(at, 0, eqEight());
      return { device_index: at, devices: [] };
    },
    move_device: (p) => {
      const chain = chainOf(p).devices;
      const [moved] = chain.splice(p.device_index, 1);
      chain.splice(p.to_index, 0, moved);
      return { devices: [] };
    },
    delete_device: (p) => ({ deleted: chainOf(p).devices.splice(p.device_index, 1)[0].name }),
    set_track_mute: (p) => { chainOf(p).muted = p.mute; return { track: chainOf(p).name, muted: p.mute }; },
    // By dB or by the raw fader value (0.85 is 0 dB), as the script takes either.
    set_track_volume: (p) => {
      const t = chainOf(p);
      t.volume = typeof p.value === 'number' ? p.value : rawOf(p.db);
      t.volume_db = dbOfRaw(t.volume);
      return { volume: t.volume, volume_db: t.volume_db };
    },
    set_song: () => ({}),
    set_loop: (p) => { set.session.loop = p.on; if (p.start !== undefined) Object.assign(set.session, { loop_start: p.start, loop_length: p.length }); return { loop: p.on }; },
    play_from: (p) => { set.session.is_playing = true; set.playFrom = { beats: p.beats, at: now() }; return { playing: true }; },
    stop_playback: () => { set.session.is_playing = false; return { playing: false }; },
  };
  const guarded = Object.fromEntries(Object.entries(replies).map(([type, reply]) => [type, (params) => {
    version += 1;
    const failure = failures.get(type);
    if (failure) {
      failure.left -= 1;
      if (failure.left === 0) {
        failures.delete(type);
        throw new Error(failure.message);
      }
    }
    return reply(params);
  }]));
  const live = commandRecorder(guarded);
  const slept = [];
  const clock = { now, sleep: (ms) => { slept.push(ms); return publisher.clock.sleep(ms); } };
  let ids = 0;
  return {
    set,
    live,
    exchange,
    publisher,
    clock,
    slept,
    store: plexariumFiles(exchange.call),
    cmd: makeAssistantCommand(live.send),
    randomUUID: () => `00000000-0000-4000-8000-${String((ids += 1)).padStart(12, '0')}`,
    failNext(type, nth = 1, message = 'Live refused') { failures.set(type, { left: nth, message }); },
    // What a tool may change and must put back.
    state: () => JSON.stringify({ tracks: set.tracks, returns: set.returns, master: set.master, playing: set.session.is_playing, loop: set.session.loop }),
    sent: (type) => live.calls.filter((c) => c.type === type).map((c) => c.params),
  };
}

// The context a listening tool's maker takes in these tests.
export const contextOf = (w) => ({ cmd: w.cmd, clock: w.clock, store: w.store, randomUUID: w.randomUUID });
