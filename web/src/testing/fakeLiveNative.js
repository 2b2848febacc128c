// A stand-in for the plug-in's tessivaLive handler and its Live bridge, for
// tests of the page: it keeps the bridge's state (one kept connection, port,
// last error, script folder and installs) and answers each action with what
// the native side answers, texts included. "Live" is a flag, a port and a set
// whose session slots, arrangement clips, selection and undo history answer
// the page's commands as the Remote Script does, with its texts, and the
// track this instance sits on (`ownTrack`), which find my track hears. Every
// command is logged; any one can be told to fail, and Live can be slow.
//
// The function is self-contained so that browser tests can hand its source
// to the page as it is.
export function createFakeLiveNative(options = {}) {
  const DEFAULT_DIR = '/home/you/Documents/Ableton/User Library/Remote Scripts';
  const BUNDLED = '0.9.0';
  const device = (index, name, className) => ({
    index, name, class_name: className, active: true, tessiva: name.toLowerCase().includes('tessiva'), type: 'other',
  });
  const track = (index, kind, name, colour, extra, devices) => ({
    index, kind, name, colour, muted: false, soloed: false, volume: 0.85, pan: 0,
    devices: devices.map(([n, c], at) => device(at, n, c)), ...extra,
  });
  const defaultSet = {
    tracks: [
      track(0, 'track', 'Drums', '#ff6b57', { type: 'midi' }, [['Drum Rack', 'DrumGroupDevice'], ['Tessiva', 'PluginDevice']]),
      track(1, 'track', 'Bass', '#f2d24f', { type: 'midi', muted: true }, [['Operator', 'Operator']]),
      track(2, 'track', 'Vox', '#8ce99a', { type: 'audio' }, []),
    ],
    returns: [track(0, 'return', 'A Reverb', '#888888', {}, [['Hybrid Reverb', 'Hybrid']])],
    master: track(-1, 'master', 'Main', '#888888', {}, [['Limiter', 'Limiter']]),
  };

  const SCENES = options.scenes ?? ['Intro', 'Verse', 'Chorus', 'Bridge', '', '', '', ''];
  const defaultSlots = () => ({ 1: { 0: { name: 'Bass idea', length: 8, notes: [
    { pitch: 45, start: 0, duration: 2, velocity: 96, mute: false }, { pitch: 48, start: 3, duration: 1, velocity: 96, mute: false }] } } });
  const live = {
    running: options.running ?? true,
    port: options.livePort ?? 9879,
    version: options.liveVersion ?? '12.1.5',
    scriptVersion: options.scriptVersion ?? BUNDLED,
    set: options.set ?? defaultSet,
    session: { tempo: 124, signature_numerator: 4, signature_denominator: 4, is_playing: true },
    ownTrack: options.ownTrack ?? '',
    // Command type -> {error, drops}: how Live or the bridge fails that command.
    failures: {},
    scenes: [...SCENES],
    // Track index -> slot index -> {name, length, notes, looping, playing, envelopes}.
    slots: options.slots ?? defaultSlots(),
    // Track index -> [{name, start, length, notes}].
    arrangement: {},
    selection: options.selection ?? {
      view: 'session', selected_track: 1, selected_scene: 2, highlighted_slot: { track: 1, scene: 2, has_clip: false },
      loop: { on: false, start: 0, length: 16 }, song_time: 0, detail_clip: null, signature_numerator: 4,
    },
    song: { root_note: 0, scale_name: 'Major', song_time: 0 },
    // "track:device" -> {pads [{note, name}] (pads with chains), parameters
    // [{name, value, min, max, quantized, enabled, unit}]}: what a device holds.
    devices: options.devices ?? {
      '0:0': { pads: [{ note: 36, name: 'Kick' }, { note: 38, name: 'Snare' }, { note: 42, name: 'Hat Closed' }, { note: 46, name: 'Hat Open' }] },
      '1:0': { parameters: [{ name: 'Device On', value: 1, min: 0, max: 1, quantized: true }, { name: 'Filter Freq', value: 18, min: 0, max: 21, unit: 'kHz' }] },
    },
    history: [], // the set as it was before each undo step, newest last
    epoch: 0, // a restarted Live knows nothing of an old connection
  };
  const bridge = {
    port: options.port ?? 9879,
    scriptDir: options.scriptDir ?? '',
    connection: null, // {port, epoch} while a connection is kept
    liveVersion: '',
    remoteVersion: '',
    lastError: '',
  };
  // Installed script versions by folder.
  const installed = { ...(options.installed ?? {}) };
  // Folders whose TessivaLive folder cannot be created.
  const unwritable = new Set(options.unwritable ?? []);
  const calls = [];
  const commands = []; // {type, params} of every command the page sent
  let slowMs = 0;
  let nextAnswerAt = 0;
  let inFlight = 0;
  let maxInFlight = 0;

  const folderInUse = () => bridge.scriptDir || DEFAULT_DIR;
  const portText = () => `Live is not answering on port ${bridge.port}. Is Live open with TessivaLive selected as a Control Surface?`;

  function status() {
    const connected = bridge.connection !== null;
    const installedVersion = installed[folderInUse()] ?? '';
    return {
      connected,
      status: connected ? 'connected' : 'disconnected',
      liveVersion: bridge.liveVersion,
      remoteVersion: bridge.remoteVersion,
      lastError: bridge.lastError,
      port: bridge.port,
      bundledVersion: BUNDLED,
      installedVersion,
      installed: installedVersion !== '',
      scriptDir: folderInUse(),
      defaultScriptDir: DEFAULT_DIR,
      platform: 'windows',
    };
  }

  function fail(error, rttMs, drops) {
    if (drops) bridge.connection = null;
    bridge.lastError = error;
    return { ok: false, value: undefined, error, rttMs };
  }

  // The Remote Script's side: its addressing, results and texts.
  const int = (v, d = 0) => (v === undefined || v === null ? d : Math.trunc(Number(v)));
  function trackOf(p) {
    const index = int(p.track_index);
    const t = live.set.tracks[index];
    if (!t || index < 0) throw new Error(`Track ${index} does not exist`);
    return { index, t, slots: (live.slots[index] = live.slots[index] ?? {}) };
  }
  function slotOf(p) {
    const at = trackOf(p);
    const slot = int(p.clip_index);
    if (slot < 0 || slot >= live.scenes.length) throw new Error(`Clip slot ${slot} does not exist on ${at.t.name}`);
    return { ...at, slot, clip: at.slots[slot] ?? null };
  }
  function clipOf(p) {
    const at = slotOf(p);
    if (!at.clip) throw new Error(`Slot ${at.slot} on ${at.t.name} has no clip`);
    return at;
  }
  const describe = (index, c, t) => ({
    index, name: c.name, length: c.length, is_midi: true, playing: c.playing === true,
    looping: c.looping !== false, loop_start: 0, loop_end: c.length, colour: t.colour,
  });
  function notesOf(list) {
    if (!Array.isArray(list)) throw new Error('notes must be a list of note objects');
    return list.map((n) => {
      for (const key of ['pitch', 'start', 'duration']) if (typeof n?.[key] !== 'number') throw new Error(key);
      return { ...n, velocity: n.velocity ?? 100, mute: n.mute === true };
    });
  }
  const snapshot = () => JSON.stringify({ slots: live.slots, arrangement: live.arrangement, song: live.song });
  function step(change) {
    const before = snapshot();
    const value = change();
    if (snapshot() !== before) live.history.push(before);
    return value;
  }
  function deviceOf(p) {
    const at = trackOf(p);
    const index = int(p.device_index);
    const d = at.t.devices[index];
    if (!d || index < 0) throw new Error(`Device ${index} does not exist on ${at.t.name}`);
    return { ...at, d, held: live.devices[`${at.index}:${index}`] ?? {} };
  }
  // Live's own text for a value: a number with the parameter's unit.
  const shown = (parameter, value) => (parameter.unit ? `${Number(value.toFixed(2))} ${parameter.unit}` : value.toFixed(2));
  function parameterOf(held, which) {
    const list = held.parameters ?? [];
    if (typeof which === 'number' && Number.isInteger(which)) {
      if (which < 0 || which >= list.length) throw new Error(`Parameter ${which} does not exist`);
      return list[which];
    }
    const found = list.find((x) => x.name === which);
    if (!found) throw new Error(`Parameter not found: ${which}`);
    return found;
  }
  const midiOnly = (t) => {
    if (t.type !== 'midi') throw new Error(`${t.name} is not a MIDI track`);
  };
  const liveCommands = {
    hello: () => ({ bridge: 'TessivaLive', version: live.scriptVersion, port: live.port, live_version: live.version }),
    ping: () => ({ pong: true, time: 1762761600.5 }),
    get_session_info: () => ({ live_version: live.version, ...live.session, root_note: live.song.root_note, scale_name: live.song.scale_name }),
    get_tracks: () => live.set,
    get_clips: () => ({
      tracks: live.set.tracks.map((t, index) => ({
        index, name: t.name, slots: live.scenes.length,
        clips: Object.entries(live.slots[index] ?? {}).filter(([, c]) => c).map(([slot, c]) => describe(Number(slot), c, t)),
      })),
      scene_count: live.scenes.length,
    }),
    get_scenes: () => ({ scenes: live.scenes.map((name, index) => ({ index, name, tempo: -1, tempo_enabled: false })) }),
    get_selection: () => live.selection,
    get_clip_notes: (p) => {
      const { t, clip } = clipOf(p);
      return { track: t.name, clip: clip.name, length: clip.length, notes: clip.notes.map((n) => ({ ...n })) };
    },
    create_midi_clip: (p) => step(() => {
      const { t, slots, slot, clip } = slotOf(p);
      const length = p.length ?? 4;
      if (!(length > 0)) throw new Error(`A clip needs a length above 0 beats (length ${length})`);
      const notes = notesOf(p.notes ?? []);
      midiOnly(t);
      if (clip && !p.replace) throw new Error(`Slot ${slot} on ${t.name} already holds '${clip.name}'`);
      slots[slot] = { name: p.name ?? '', length, notes, looping: true, playing: false, envelopes: [] };
      return { track: t.name, clip_index: slot, clip: slots[slot].name, length };
    }),
    create_arrangement_clip: (p) => step(() => {
      const { index, t } = trackOf(p);
      const start = p.start ?? 0;
      const length = p.length ?? 4;
      const notes = notesOf(p.notes ?? []);
      midiOnly(t);
      const clips = (live.arrangement[index] = live.arrangement[index] ?? []);
      const old = clips.find((c) => Math.abs(c.start - start) < 0.001);
      if (old && !p.replace) throw new Error(`${t.name} already has '${old.name}' at ${start.toFixed(1)}`);
      live.arrangement[index] = [...clips.filter((c) => c !== old), { name: p.name ?? '', start, length, notes }];
      return { track: t.name, clip: p.name ?? '', start, length };
    }),
    set_clip_envelope: (p) => step(() => {
      const { t, clip } = clipOf(p);
      const device = int(p.device_index);
      if (!t.devices[device]) throw new Error(`Device ${device} does not exist on ${t.name}`);
      const points = Array.isArray(p.points) ? p.points : [];
      clip.envelopes = [...(clip.envelopes ?? []), { device, parameter: p.parameter, points }];
      return { track: t.name, clip: clip.name, via: 'clip', written: [{ device: t.devices[device].name, parameter: p.parameter, points: points.length }] };
    }),
    get_drum_pads: (p) => {
      const { t, d, held } = deviceOf(p);
      if (d.class_name !== 'DrumGroupDevice') throw new Error(`${d.name} is not a Drum Rack`);
      return { track: t.name, device: d.name, pads: (held.pads ?? []).map((pad) => ({ ...pad })) };
    },
    get_device_parameters: (p) => {
      const { t, d, held } = deviceOf(p);
      return {
        track: t.name,
        device: d.name,
        parameters: (held.parameters ?? []).map((x, index) => ({
          index, name: x.name, value: x.value, min: x.min, max: x.max, quantized: x.quantized === true, enabled: x.enabled !== false, display: shown(x, x.value),
        })),
      };
    },
    get_parameter_display: (p) => {
      const { held } = deviceOf(p);
      const x = parameterOf(held, p.parameter ?? 0);
      if (p.values !== undefined && p.values !== null && !Array.isArray(p.values)) throw new Error('values must be a list of numbers');
      const display = (p.values ?? []).map((v) => shown(x, Math.min(x.max, Math.max(x.min, Number(v)))));
      return { parameter: x.name, min: x.min, max: x.max, display };
    },
    set_clip_loop: (p) => step(() => {
      const { slot, clip, t } = clipOf(p);
      if (p.looping !== undefined && p.looping !== null) clip.looping = p.looping === true;
      return describe(slot, clip, t);
    }),
    fire_clip: (p) => {
      const { t, slots, slot, clip } = slotOf(p);
      for (const c of Object.values(slots)) if (c) c.playing = false;
      if (clip && !p.stop) clip.playing = true;
      return { track: t.name, clip_index: slot, fired: !p.stop };
    },
    delete_clip: (p) => step(() => {
      const { t, slots, slot, clip } = clipOf(p);
      delete slots[slot];
      return { track: t.name, deleted: clip.name };
    }),
    set_song_time: (p) => {
      live.song.song_time = Number(p.beats) || 0;
      return { beats: live.song.song_time };
    },
    start_playback: () => {
      live.session.is_playing = true;
      return { playing: true };
    },
    stop_playback: () => {
      live.session.is_playing = false;
      return { playing: false };
    },
    set_song: (p) => step(() => {
      // Live's song takes a root of 0 to 11 and a text scale name.
      if ('root_note' in p && !(Number.isInteger(p.root_note) && p.root_note >= 0 && p.root_note <= 11)) throw new Error('root_note is 0 to 11');
      if ('scale_name' in p && typeof p.scale_name !== 'string') throw new Error('scale_name is a text');
      if (p.root_note !== undefined) live.song.root_note = int(p.root_note);
      if (p.scale_name !== undefined) live.song.scale_name = String(p.scale_name);
      return { root_note: live.song.root_note, scale_name: live.song.scale_name };
    }),
    undo: () => {
      if (live.history.length === 0) throw new Error('Nothing to undo');
      const before = JSON.parse(live.history.pop());
      live.slots = before.slots;
      live.arrangement = before.arrangement;
      live.song = before.song;
      return { undone: true };
    },
  };

  // One exchange of the bridge: connect when no connection is kept, then send.
  function send(type, params = {}) {
    const conn = bridge.connection;
    if (conn !== null && (!live.running || conn.epoch !== live.epoch)) return fail('Live closed the connection.', 1, true);
    if (conn === null) {
      if (!live.running || live.port !== bridge.port) return fail(portText(), 1500, true);
      bridge.connection = { port: bridge.port, epoch: live.epoch };
    }
    const failure = live.failures[type];
    if (failure) return fail(failure.error, failure.rttMs ?? 4, failure.drops);
    if (!Object.hasOwn(liveCommands, type)) return fail(`Unknown command: ${type}`, 2, false);
    let value;
    try {
      value = liveCommands[type](params);
    } catch (error) {
      return fail(error.message, 3, false); // an error reply keeps the connection
    }
    if (type === 'hello') {
      bridge.liveVersion = live.version;
      bridge.remoteVersion = live.scriptVersion;
    }
    bridge.lastError = '';
    return { ok: true, value, error: '', rttMs: options.rttMs ?? 3 };
  }

  const resultToVar = (r) => ({ ok: r.ok, rttMs: r.rttMs, error: r.error, result: r.value });

  function test() {
    const hello = send('hello');
    if (!hello.ok) return resultToVar(hello);
    const session = send('get_session_info');
    if (!session.ok) return resultToVar(session);
    const tracks = send('get_tracks');
    if (!tracks.ok) return resultToVar(tracks);
    return { ok: true, rttMs: hello.rttMs, error: '', hello: hello.value, session: session.value, tracks: tracks.value };
  }

  // The plug-in's listening, in short: the candidates are the tracks and the
  // master that carry Tessiva; the one this instance sits on moves with it.
  function findTrack() {
    const tracks = send('get_tracks');
    if (!tracks.ok) return { ok: false, error: tracks.error };
    const carries = (t) => (t?.devices ?? []).some((d) => d.tessiva);
    const found = [...(tracks.value.tracks ?? []), tracks.value.master].filter(carries);
    if (found.length === 0) return { ok: false, error: 'No track in Live has Tessiva on it yet.' };
    if (found.length === 1) {
      return { ok: true, best: found[0].name, confident: true, samples: 0, candidates: [{ name: found[0].name, score: 1 }] };
    }
    if (!live.session.is_playing) {
      return { ok: false, error: "Nothing is playing through this instance. Start Live's transport and try again." };
    }
    const candidates = found.map((t) => ({ name: t.name, index: t.index, score: t.name === live.ownTrack ? 0.93 : 0.12 }))
      .sort((a, b) => b.score - a.score);
    const [best, second] = candidates;
    return {
      ok: true, best: best.name, confident: best.score >= 0.5 && best.score - second.score >= 0.15, samples: 40, candidates,
    };
  }

  function install(opts) {
    if ('dir' in opts) bridge.scriptDir = String(opts.dir ?? '').trim();
    const folder = folderInUse();
    let installError = '';
    if (unwritable.has(folder)) installError = `Could not create ${folder}/TessivaLive: Permission denied`;
    else installed[folder] = BUNDLED;
    return { ...status(), installOk: installError === '', installError };
  }

  function setPort(opts) {
    const port = Math.trunc(Number(opts.port));
    bridge.port = Math.min(65535, Math.max(1024, Number.isFinite(port) ? port : 0));
    send('ping'); // refreshes the state only; a kept connection stays
    return status();
  }

  function answer(opts) {
    const o = opts !== null && typeof opts === 'object' && !Array.isArray(opts) ? opts : {};
    const action = typeof o.action === 'string' ? o.action : '';
    calls.push({ ...o });
    switch (action) {
      case 'status': return status();
      case 'ping': send('hello'); return status();
      case 'install': return install(o);
      case 'setPort': return setPort(o);
      case 'test': return test();
      case 'findTrack': return findTrack();
      case 'command': {
        const type = String(o.type ?? '');
        const params = o.params !== null && typeof o.params === 'object' ? o.params : {};
        commands.push({ type, params: JSON.parse(JSON.stringify(params)) });
        return resultToVar(send(type, params));
      }
      default: return `Unknown action: ${action}`;
    }
  }

  // Answers after `delayMs`, so a test can catch the dialog while it waits.
  // A slow Live (slow(ms)) answers one request every `ms`, in the order they
  // came, as the plug-in's strictly serial bridge does.
  function handle(opts) {
    const value = answer(opts);
    const delay = options.delayMs ?? 0;
    if (slowMs <= 0) return delay > 0 ? new Promise((resolve) => setTimeout(() => resolve(value), delay)) : value;
    inFlight += 1;
    maxInFlight = Math.max(maxInFlight, inFlight);
    const now = Date.now();
    nextAnswerAt = Math.max(now, nextAnswerAt) + slowMs;
    return new Promise((resolve) => setTimeout(() => {
      inFlight -= 1;
      resolve(value);
    }, nextAnswerAt - now));
  }

  return {
    handle,
    calls,
    actions: () => calls.map((call) => call.action),
    live,
    bridge,
    installed,
    unwritable,
    status,
    stopLive() {
      live.running = false;
      live.epoch += 1;
    },
    startLive(port = live.port) {
      live.running = true;
      live.port = port;
    },
    failCommand(type, error, drops = false) {
      live.failures[type] = { error, drops };
    },
    commands,
    // The types of the commands sent, those of reads and polls left out when asked.
    commandTypes: ({ writesOnly = false } = {}) => commands.map((c) => c.type)
      .filter((type) => !writesOnly || !(type.startsWith('get_') || type === 'ping' || type === 'hello')),
    slow(ms) {
      slowMs = ms;
    },
    inFlight: () => inFlight,
    maxInFlight: () => maxInFlight,
    clipAt: (track, slot) => live.slots[track]?.[slot] ?? null,
    clearFailures() {
      live.failures = {};
    },
  };
}
