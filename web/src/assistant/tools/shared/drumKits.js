// A track's drum kit: which notes play kick, snare and hats, and its pads' names.
import { list } from '../../../bridge/read.js';
import { gmDrumNotes, matchDrumPads } from '../../../music/generators/drumKit.js';

const DRUM_RACK = 'DrumGroupDevice';

async function devicesOf(cmd, track) {
  const reply = await cmd('get_tracks', {});
  return list(list(reply?.tracks)[track]?.devices);
}

async function padsOf(cmd, track, isKit) {
  const index = (await devicesOf(cmd, track)).findIndex(isKit);
  if (index < 0) return null;
  return list((await cmd('get_drum_pads', { track_index: track, device_index: index }))?.pads);
}

export async function kitOfTrack(cmd, track) {
  try {
    const pads = await padsOf(cmd, track, (d) => d?.class_name === DRUM_RACK || String(d?.name ?? '').toLowerCase().includes('drum rack'));
    return pads ? matchDrumPads(pads) : gmDrumNotes;
  } catch {
    return gmDrumNotes;
  }
}

// Map note → pad name; empty without a Drum Rack.
export async function padNames(cmd, track) {
  try {
    const pads = await padsOf(cmd, track, (d) => d?.class_name === DRUM_RACK);
    return new Map((pads ?? []).map((pad) => [pad.note, String(pad.name ?? '')]));
  } catch {
    return new Map();
  }
}
