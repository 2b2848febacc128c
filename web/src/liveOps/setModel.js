// The page's picture of the Live set (`SetModel`) and of one clip's notes.
import { GREY } from '../bridge/peers.js';
import { bool, isObject, list, num, str } from '../bridge/read.js';
import { beatsPerBarOf } from '../music/bars.js';
import { runLiveCommand } from './command.js';

export const DEFAULT_SLOTS = 8;

export const emptySet = Object.freeze({
  tempo: 0, sigNum: 4, sigDen: 4, playing: false, liveVersion: '', tracks: Object.freeze([]), scenes: Object.freeze([]), fetchedAt: 0, scale: null,
});

export const beatsPerBar = (set) => beatsPerBarOf(set?.sigNum, set?.sigDen);

const TYPES = new Set(['midi', 'audio']);

function readDevice(raw) {
  return { index: num(raw.index), name: str(raw.name), className: str(raw.class_name) || str(raw.className) };
}

const isDrumRack = (device) => device.className === 'DrumGroupDevice' || device.name.toLowerCase().includes('drum rack');

function readTrack(raw, clipsByIndex) {
  const index = num(raw.index);
  const colour = str(raw.colour, GREY);
  const devices = list(raw.devices).filter(isObject).map(readDevice);
  const clipTrack = clipsByIndex.get(index);
  return {
    index,
    name: str(raw.name) || `Track ${index + 1}`,
    type: TYPES.has(raw.type) ? raw.type : 'group',
    colour,
    devices,
    slots: num(clipTrack?.slots, DEFAULT_SLOTS),
    clips: list(clipTrack?.clips).filter(isObject).map((c) => ({
      slot: num(c.index),
      name: str(c.name),
      length: num(c.length),
      isMidi: bool(c.is_midi),
      playing: bool(c.playing),
      colour: str(c.colour) || colour,
    })),
    drumRack: devices.find(isDrumRack) ?? null,
  };
}

// The four answers of a set read as one `SetModel`.
export function setFromAnswers(session, tracks, clips, scenes, fetchedAt = Date.now()) {
  const s = isObject(session) ? session : {};
  const clipsByIndex = new Map(list(clips?.tracks).filter(isObject).map((t) => [num(t.index), t]));
  const scale = typeof s.root_note === 'number' && typeof s.scale_name === 'string'
    ? { root: s.root_note, name: s.scale_name } : null;
  return {
    tempo: num(s.tempo),
    sigNum: num(s.signature_numerator, 4),
    sigDen: num(s.signature_denominator, 4),
    playing: bool(s.is_playing),
    liveVersion: str(s.live_version),
    tracks: list(tracks?.tracks).filter(isObject).map((t) => readTrack(t, clipsByIndex)),
    scenes: list(scenes?.scenes).map((scene) => str(scene?.name)),
    fetchedAt,
    scale,
  };
}

export async function readSet() {
  const [session, tracks, clips, scenes] = await Promise.all(
    ['get_session_info', 'get_tracks', 'get_clips', 'get_scenes'].map((type) => runLiveCommand(type)),
  );
  return setFromAnswers(session, tracks, clips, scenes);
}

export async function readClip(track, slot) {
  const r = await runLiveCommand('get_clip_notes', { track_index: track, clip_index: slot });
  const answer = isObject(r) ? r : {};
  return {
    name: str(answer.clip),
    length: num(answer.length, 4),
    notes: list(answer.notes).filter(isObject).map((n) => ({
      pitch: num(n.pitch), start: num(n.start), duration: num(n.duration), velocity: num(n.velocity, 100), mute: bool(n.mute),
    })),
  };
}

export const trackOf = (set, index) => set.tracks.find((t) => t.index === index) ?? null;

export const isMidiTrack = (set, index) => trackOf(set, index)?.type === 'midi';

export const clipAt = (track, slot) => track?.clips.find((c) => c.slot === slot) ?? null;
