// The browser preview's Live set: a few tracks and clips in memory that answer
// the Live commands the page sends, for as long as the page lives.
import { urlParam } from '../shell/urlParams.js';

const SLOTS = 8;
const COLOURS = ['#ff6b57', '#f2d24f', '#9be7ff', '#b98cff', '#8ce99a'];
const SCENES = ['Intro', 'Verse', 'Build', 'Drop', 'Break', 'Drop 2', 'Outro', '8'];
const PADS = [[36, '808 Kick'], [38, 'Snare Tight'], [42, 'HH Closed'], [46, 'HH Open'], [49, 'Crash']];

const note = (pitch, start, duration, velocity) => ({ pitch, start, duration, velocity, mute: false });
const chord = (pitches, start) => pitches.map((pitch) => note(pitch, start, 4, 96));

function sampleTracks() {
  const clip = (name, length, notes) => ({ name, length, notes, playing: true });
  const track = (name, type, colour, devices, first = null) => ({
    name, type, colour,
    devices: devices.map(([device, className]) => ({ name: device, class_name: className })),
    slots: [first, ...Array(SLOTS - 1).fill(null)],
  });
  return [
    track('Kick', 'midi', COLOURS[0], [['Drum Rack', 'DrumGroupDevice']],
      clip('Four on the floor', 4, [0, 1, 2, 3].map((beat) => note(36, beat, 0.25, 110)))),
    track('Bass', 'midi', COLOURS[1], [['Operator', 'Operator'], ['Auto Filter', 'AutoFilter']],
      clip('Bass idea', 8, [[45, 0, 2], [45, 2, 1], [48, 3, 1], [41, 4, 2], [43, 6, 2]].map(([p, s, d]) => note(p, s, d, 96)))),
    track('Pads', 'midi', COLOURS[2], [['Wavetable', 'InstrumentVector'], ['Reverb', 'Reverb']],
      clip('Am F C G', 16, [...chord([57, 60, 64], 0), ...chord([53, 57, 60], 4), ...chord([55, 60, 64], 8), ...chord([55, 59, 62], 12)])),
    track('Lead', 'midi', COLOURS[3], [['Analog', 'UltraAnalog']]),
    track('Vocal', 'audio', COLOURS[4], [['EQ Eight', 'Eq8'], ['Compressor', 'Compressor2']]),
  ];
}

// The `tracks` address parameter pads the set with empty MIDI tracks.
function paddedTracks() {
  const tracks = sampleTracks();
  const wanted = Math.min(64, Math.trunc(Number(urlParam('tracks'))) || 0);
  while (tracks.length < wanted) {
    const n = tracks.length + 1;
    tracks.push({ name: `Track ${n}`, type: 'midi', colour: COLOURS[(n - 1) % COLOURS.length], devices: [], slots: Array(SLOTS).fill(null) });
  }
  return tracks;
}

let state = null;

function sampleState() {
  if (state === null) state = { tracks: paddedTracks(), scenes: [...SCENES], playing: true, rootNote: 0, scaleName: 'Major' };
  return state;
}

// Starts the sample set afresh; for tests.
export function resetSampleSet() {
  state = null;
}

function trackAt(params) {
  const index = Math.trunc(Number(params.track_index ?? 0));
  const track = sampleState().tracks[index];
  if (!track) throw new Error(`No track ${params.track_index}`);
  return track;
}

const slotIndex = (params) => Math.trunc(Number(params.clip_index ?? 0)) || 0;

function clipAt(params) {
  const track = trackAt(params);
  const clip = track.slots[slotIndex(params)];
  if (!clip) throw new Error('Empty slot');
  return { track, clip };
}

const copyNotes = (notes) => (Array.isArray(notes) ? notes : []).map((n) => ({ ...n, mute: n.mute === true }));

const describeClip = (track, c, index) => ({
  index, name: c.name, length: c.length, is_midi: track.type === 'midi', playing: c.playing,
  looping: c.looping ?? true, loop_start: c.loopStart ?? 0, loop_end: c.loopEnd ?? c.length, colour: track.colour,
});

const describeDevice = (device, index) => ({ index, name: device.name, class_name: device.class_name, active: true });

const commands = {
  get_session_info: () => {
    const s = sampleState();
    return {
      tempo: 124, signature_numerator: 4, signature_denominator: 4, is_playing: s.playing, current_song_time: 32,
      live_version: '12.1 (preview)', root_note: s.rootNote, scale_name: s.scaleName,
    };
  },
  get_tracks: () => ({
    tracks: sampleState().tracks.map((t, index) => ({
      index, kind: 'track', name: t.name, colour: t.colour, type: t.type, muted: false, soloed: false, volume: 0.85, pan: 0,
      devices: t.devices.map(describeDevice),
    })),
    returns: [],
    master: { index: 0, kind: 'master', name: 'Main', colour: '#888888', devices: [] },
  }),
  get_clips: () => ({
    tracks: sampleState().tracks.map((t, index) => ({
      index, name: t.name, slots: t.slots.length,
      clips: t.slots.flatMap((c, slot) => (c ? [describeClip(t, c, slot)] : [])),
    })),
    scene_count: sampleState().scenes.length,
  }),
  get_scenes: () => ({ scenes: sampleState().scenes.map((name, index) => ({ index, name, tempo: -1 })) }),
  get_locators: () => ({ locators: [{ index: 0, name: 'Drop', time: 64 }, { index: 1, name: 'Break', time: 128 }] }),
  get_drum_pads: () => ({ pads: PADS.map(([note, name]) => ({ note, name })) }),
  get_clip_notes: (p) => {
    const { track, clip } = clipAt(p);
    return { track: track.name, clip: clip.name, length: clip.length, notes: copyNotes(clip.notes) };
  },
  create_midi_clip: (p) => {
    const track = trackAt(p);
    const index = slotIndex(p);
    const old = track.slots[index];
    if (old && !p.replace) throw new Error(`Slot ${index} on ${track.name} already has "${old.name}"; set replace to overwrite`);
    const clip = { name: p.name || 'Tessiva', length: Number(p.length) || 4, notes: copyNotes(p.notes), playing: false };
    track.slots[index] = clip;
    return { track: track.name, clip_index: index, clip: clip.name, length: clip.length };
  },
  set_clip_notes: (p) => {
    const { track, clip } = clipAt(p);
    clip.notes = copyNotes(p.notes);
    return { track: track.name, clip: clip.name, notes: clip.notes.length };
  },
  delete_clip: (p) => {
    const track = trackAt(p);
    const name = track.slots[slotIndex(p)]?.name ?? '';
    track.slots[slotIndex(p)] = null;
    return { track: track.name, deleted: name };
  },
  fire_clip: (p) => {
    const track = trackAt(p);
    for (const clip of track.slots) if (clip) clip.playing = false;
    const clip = track.slots[slotIndex(p)];
    if (clip && !p.stop) clip.playing = true;
    return { track: track.name, clip_index: slotIndex(p), playing: clip?.playing === true };
  },
  set_clip_loop: (p) => {
    const { track, clip } = clipAt(p);
    if (typeof p.looping === 'boolean') clip.looping = p.looping;
    if (typeof p.loop_start === 'number') clip.loopStart = p.loop_start;
    if (typeof p.loop_end === 'number') clip.loopEnd = p.loop_end;
    const index = slotIndex(p);
    return describeClip(track, clip, index);
  },
  set_clip_envelope: (p) => ({ points: Array.isArray(p.points) ? p.points.length : 0 }),
  set_device_parameter: (p) => ({ set: p.parameter, value: p.value }),
  load_device: (p) => {
    const track = trackAt(p);
    const name = String(p.name ?? '');
    track.devices.push({ name, class_name: name.replace(/\s+/g, '') });
    return { loaded: name, device_index: track.devices.length - 1 };
  },
  start_playback: () => { sampleState().playing = true; return { playing: true }; },
  stop_playback: () => { sampleState().playing = false; return { playing: false }; },
  set_song: (p) => {
    const s = sampleState();
    if (typeof p.root_note === 'number') s.rootNote = p.root_note;
    if (typeof p.scale_name === 'string') s.scaleName = p.scale_name;
    return { root_note: s.rootNote, scale_name: s.scaleName };
  },
  set_song_time: (p) => ({ beats: p.beats }),
  get_selection: () => ({
    view: 'session', selected_track: 2, selected_scene: 1, highlighted_slot: { track: 2, scene: 1, has_clip: false },
    loop: { on: true, start: 64, length: 16 }, song_time: 32, detail_clip: null, signature_numerator: 4,
  }),
  set_loop: (p) => ({ on: p.on ?? true, start: p.start ?? 0, length: p.length ?? 16 }),
  get_arrangement_clips: () => ({
    tracks: sampleState().tracks.map((t, index) => ({
      index, name: t.name,
      clips: index === 2 ? [{ name: 'Pads verse', start: 64, end: 80, length: 16, is_midi: true, colour: t.colour }] : [],
    })),
  }),
  get_arrangement_clip_notes: () => ({
    track: 'Pads', clip: 'Pads verse', length: 16, start: 64,
    notes: [[57, 90], [60, 84], [64, 96]].map(([pitch, velocity]) => note(pitch, 0, 4, velocity)),
  }),
  create_arrangement_clip: (p) => ({
    track: sampleState().tracks[Math.trunc(Number(p.track_index ?? 0))]?.name ?? '?',
    clip: p.name || 'Tessiva', start: p.start, length: p.length,
  }),
  delete_arrangement_clip: (p) => ({ track: trackAt(p).name, deleted: 'clip' }),
  fire_scene: (p) => ({ scene_index: p.scene_index, name: sampleState().scenes[p.scene_index] ?? '' }),
  stop_all_clips: () => {
    for (const t of sampleState().tracks) for (const c of t.slots) if (c) c.playing = false;
    return { stopped: true };
  },
  set_tempo: (p) => ({ tempo: p.tempo }),
  set_track_volume: (p) => ({ track: trackAt(p).name, value: 0.7, display: `${p.db ?? 0} dB` }),
  set_track_pan: (p) => ({ track: trackAt(p).name, pan: p.pan }),
  set_track_mute: (p) => ({ track: trackAt(p).name }),
  set_track_solo: (p) => ({ track: trackAt(p).name }),
  set_clip_name: (p) => {
    const track = trackAt(p);
    const clip = track.slots[slotIndex(p)];
    if (clip) clip.name = String(p.name ?? clip.name);
    return { track: track.name, clip: clip?.name ?? '' };
  },
  duplicate_clip: (p) => {
    const { clip } = clipAt(p);
    const target = trackAt({ track_index: p.to_track_index ?? p.track_index });
    const to = Math.trunc(Number(p.to_clip_index ?? 0)) || 0;
    target.slots[to] = { ...clip, notes: copyNotes(clip.notes), playing: false };
    return { track: target.name, clip_index: to, clip: clip.name };
  },
  create_scene: (p) => {
    const s = sampleState();
    s.scenes.push(String(p.name ?? ''));
    for (const t of s.tracks) t.slots.push(null);
    return { index: s.scenes.length - 1, name: s.scenes[s.scenes.length - 1] };
  },
  create_midi_track: (p) => {
    const s = sampleState();
    s.tracks.push({ name: String(p.name ?? 'MIDI'), type: 'midi', colour: '#9be7ff', devices: [], slots: Array(s.scenes.length).fill(null) });
    return { index: s.tracks.length - 1, name: s.tracks[s.tracks.length - 1].name };
  },
  get_device_parameters: () => ({
    parameters: [
      { index: 0, name: 'Device On', value: 1, min: 0, max: 1 },
      { index: 1, name: 'Frequency', value: 0.5, min: 0, max: 1, display: '1.00 kHz' },
    ],
  }),
  ping: () => ({ bridge: 'TessivaLive', version: 'preview' }),
  hello: () => ({ bridge: 'TessivaLive', version: 'preview' }),
};

// The answer of one command, or an error with the sentence Live would give.
export function previewCommand(type, params = {}) {
  const command = Object.hasOwn(commands, type) ? commands[type] : null;
  if (!command) throw new Error(`Preview has no ${type}`);
  return command(params ?? {});
}
