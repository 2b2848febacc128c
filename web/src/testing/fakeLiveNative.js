// A stand-in for the plug-in's tessivaLive handler and its Live bridge, for
// tests of the page: it keeps the bridge's state (one kept connection, port,
// last error, script folder and installs) and answers each action with what
// the native side answers, texts included. "Live" is a flag, a port and a set,
// and the track this instance sits on (`ownTrack`), which find my track hears.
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
    let value;
    if (type === 'hello') value = { bridge: 'TessivaLive', version: live.scriptVersion, port: live.port, live_version: live.version };
    else if (type === 'ping') value = { pong: true, time: 1762761600.5 };
    else if (type === 'get_session_info') value = { live_version: live.version, ...live.session };
    else if (type === 'get_tracks') value = live.set;
    else if (type === 'set_song') {
      // Live's song takes a root of 0 to 11 and a text scale name, and reads both back.
      const { root_note: root, scale_name: name } = params ?? {};
      if ('root_note' in (params ?? {}) && !(Number.isInteger(root) && root >= 0 && root <= 11)) return fail('root_note is 0 to 11', 2, false);
      if ('scale_name' in (params ?? {}) && typeof name !== 'string') return fail('scale_name is a text', 2, false);
      if (root !== undefined) live.session.root_note = root;
      if (name !== undefined) live.session.scale_name = name;
      value = { root_note: live.session.root_note ?? null, scale_name: live.session.scale_name ?? null };
    }
    else return fail(`Unknown command: ${type}`, 2, false);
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
      case 'command': return resultToVar(send(String(o.type ?? ''), o.params));
      default: return `Unknown action: ${action}`;
    }
  }

  // Answers after `delayMs`, so a test can catch the dialog while it waits.
  function handle(opts) {
    const value = answer(opts);
    const delay = options.delayMs ?? 0;
    return delay > 0 ? new Promise((resolve) => setTimeout(() => resolve(value), delay)) : value;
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
    clearFailures() {
      live.failures = {};
    },
  };
}
