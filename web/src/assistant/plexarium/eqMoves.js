// EQ moves toward a reference, made on the part's EQ Eight in front of its
// Plexarium: each run adds its step to what the band already holds.
import { list } from '../../bridge/read.js';
import { loadDeviceBefore } from '../tools/shared/deviceChain.js';
import { BAND_TYPES, bandQName } from '../tools/shared/eqPlan.js';
import { noEqTrack } from './texts.js';

const LOWEST_DB = -6;
const HIGHEST_DB = 3;

const isSibling = (device) => String(device?.name ?? '').toLowerCase().includes('plexarium');
const isEqEight = (device) => device?.class_name === 'Eq8';
const clamp = (x, lo, hi) => Math.min(hi, Math.max(lo, x));
const finite = (x, fallback) => (typeof x === 'number' && Number.isFinite(x) ? x : fallback);

// The last EQ Eight in front of the sibling (anywhere without one), loaded there when missing.
async function eqFor(cmd, trackIndex, devices) {
  const sibling = devices.findIndex(isSibling);
  const inFront = sibling < 0 ? devices : devices.slice(0, sibling);
  const found = inFront.findLastIndex(isEqEight);
  if (found >= 0) return found;
  return (await loadDeviceBefore(cmd, { track_index: trackIndex }, 'EQ Eight', sibling)).device_index;
}

async function applyEqMove(cmd, move) {
  const tracks = list((await cmd('get_tracks', {}))?.tracks);
  const wanted = String(move.track ?? '').toLowerCase();
  const track = tracks.find((t) => String(t?.name ?? '').toLowerCase() === wanted);
  if (!track) return noEqTrack(move.region, move.track);
  const device = { track_index: track.index, device_index: await eqFor(cmd, track.index, list(track.devices)) };
  const parameters = list((await cmd('get_device_parameters', device))?.parameters);
  const value = (name) => parameters.find((p) => p?.name === name)?.value;
  const n = move.band;
  const current = value(`${n} Filter On A`) >= 0.5 ? finite(value(`${n} Gain A`), 0) : 0;
  const gain = clamp(current + finite(move.step_db, 0), LOWEST_DB, HIGHEST_DB);
  const set = async (parameter, to) => (await cmd('set_device_parameter', { ...device, parameter, ...to }))?.display ?? '';
  await set(`${n} Filter On A`, { value: 1 });
  await set(`${n} Filter Type A`, { value: BAND_TYPES[move.type] ?? BAND_TYPES.bell });
  const frequency = await set(`${n} Frequency A`, { target_display: move.hz });
  await set(bandQName(parameters.map((p) => p?.name), n, 'A'), { target_display: move.q });
  const gainText = await set(`${n} Gain A`, { value: gain });
  return `${track.name}: ${move.region} ${String(move.type).replace(/_/g, ' ')} ${frequency} ${gainText} (was ${current.toFixed(1)} dB)`;
}

// moves: {region, track, band, type, hz, q, step_db} → one report line each.
export async function applyEqMoves(cmd, moves) {
  const lines = [];
  for (const move of list(moves)) lines.push(await applyEqMove(cmd, move));
  return lines;
}
