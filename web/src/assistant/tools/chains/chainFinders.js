// What the chain tools look for on a track: its EQ (also inside a mixing
// rack), its duckers, its closing Utility and the key track a ducker follows.
import { byName, readBands } from './chainModel.js';

export const isUtility = (device) => device?.class_name === 'StereoGain';
export const isEqEight = (device) => device?.class_name === 'Eq8';
const isEffectRack = (device) => device?.class_name === 'AudioEffectGroupDevice';
export const isCompressor = (device) => /GlueCompressor|Compressor2/.test(String(device?.class_name ?? ''));
const isDynamics = (device) => /GlueCompressor|Compressor2|Gate/.test(String(device?.class_name ?? ''));
const DUCKER_NAME = /kickstart|duck|trackspacer|volumeshaper|lfo ?tool|sidechain/i;

// The command address of a track description from get_tracks.
export function addressOf(track) {
  if (track.kind === 'return') return { return_index: track.index };
  if (track.kind === 'master') return { track_index: -1 };
  return { track_index: track.index };
}

export async function parametersOf(cmd, address) {
  return (await cmd('get_device_parameters', address)).parameters ?? [];
}

const valueIn = (parameters, name) => parameters.find((p) => p.name === name)?.value;

// The track's EQ: {address, on, where}, an EQ Eight (switched-on ones first),
// else the first EQ Eight in a chain of an audio effect rack; null for none.
export async function findEq(cmd, track) {
  const base = addressOf(track);
  const devices = track.devices ?? [];
  const eqs = devices.filter(isEqEight);
  const eq = eqs.find((d) => d.active) ?? eqs[0];
  if (eq) return { address: { ...base, device_index: eq.index }, on: eq.active !== false, where: eq.name };
  for (const rack of devices.filter(isEffectRack)) {
    let reply;
    try {
      reply = await cmd('get_rack', { ...base, device_index: rack.index });
    } catch {
      continue;
    }
    for (const chain of reply.chains ?? []) {
      const inner = (chain.devices ?? []).find(isEqEight);
      if (!inner) continue;
      return {
        address: { ...base, device_index: rack.index, chain_path: [[chain.index, inner.index]] },
        on: rack.active !== false && inner.active !== false,
        where: `${rack.name} > ${inner.name}`,
      };
    }
  }
  return null;
}

export async function bandsOf(cmd, eq) {
  return eq ? readBands(await parametersOf(cmd, eq.address)) : [];
}

// A sidechained compressor, glue compressor or gate: "S/C On" on and "Dry/Wet" up.
export function sidechained(parameters) {
  const wet = valueIn(parameters, 'Dry/Wet');
  return valueIn(parameters, 'S/C On') > 0.5 && (wet === undefined || wet > 0.01);
}

// The names of the switched-on duckers on a track.
export async function duckersOn(cmd, track) {
  const names = [];
  for (const device of track.devices ?? []) {
    if (device.active === false) continue;
    if (DUCKER_NAME.test(device.name)) names.push(device.name);
    else if (isDynamics(device) && sidechained(await parametersOf(cmd, { ...addressOf(track), device_index: device.index }))) names.push(device.name);
  }
  return names;
}

export const hasDuckerPlugin = (track) => (track.devices ?? []).filter((d) => d.active !== false && DUCKER_NAME.test(d.name)).map((d) => d.name);

export function lastUtility(track) {
  const devices = track.devices ?? [];
  for (let i = devices.length - 1; i >= 0; i -= 1) if (isUtility(devices[i])) return devices[i];
  return null;
}

// The named track, else the first "drums low", else the first with the word kick.
export function keyTrack(tracks, name) {
  if (name) return byName(tracks, name) ?? null;
  return tracks.find((t) => /drums low/i.test(t.name)) ?? tracks.find((t) => /\bkick\b/i.test(t.name)) ?? null;
}
