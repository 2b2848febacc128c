// The EQ Eight writer behind the eq tool: finds or adds the EQ (a saved M/S
// one for mid/side), plans its bands and sets them by their displays.
import { isObject, list } from '../../../bridge/read.js';
import { chainTail, loadDeviceBefore, moveDeviceTo } from './deviceChain.js';
import { BAND_TYPES, bandQName, hasGain, looksMidSide, planBands } from './eqPlan.js';
import { numberOr } from './inputs.js';

const MAIN_ENDS = ['mastering', 'pro-l', 'limiter'];
const PRESET_QUERIES = ['m-s', 'mid side', 'm/s', 'ms'];
const NO_PRESET = 'EQ Eight\'s Mode (Stereo, L/R, M/S) is not open to scripts, so mid/side EQ loads an EQ Eight you saved in M/S mode once: in Live, drop an EQ Eight on any track, set Mode to M/S, then save it from its title bar (the floppy-disk icon) into the User Library as "EQ Eight M-S". Tessiva finds it by name from then on.';

// target: a track index (−1 Main) or {return_index} → {params, chain {name, devices}, main}.
async function chainOf(cmd, target) {
  if (typeof target === 'number' && target >= 0) {
    const track = list((await cmd('get_tracks', {}))?.tracks)[target];
    if (!track) throw new Error(`Track ${target} does not exist`);
    return { params: { track_index: target }, chain: track, main: false };
  }
  const routing = await cmd('get_routing', {});
  if (isObject(target)) {
    const ret = list(routing?.returns)[target.return_index];
    if (!ret) throw new Error(`Return ${target.return_index} does not exist`);
    return { params: { return_index: target.return_index }, chain: ret, main: false };
  }
  return { params: { track_index: -1 }, chain: routing?.master ?? { devices: [] }, main: true };
}

function insertionPoint(devices, main) {
  if (!main) return chainTail(devices);
  const at = devices.findIndex((d) => MAIN_ENDS.some((word) => String(d?.name ?? '').toLowerCase().includes(word)));
  return at < 0 ? devices.length : at;
}

async function findMidSidePreset(cmd) {
  for (const query of PRESET_QUERIES) {
    let reply;
    try {
      reply = await cmd('search_browser', { query, root: 'user_library', limit: 25 });
    } catch {
      reply = await cmd('search_browser', { query, limit: 25 }).catch(() => null);
    }
    const item = list(reply?.items).find((i) => {
      const name = String(i?.name ?? '').replace(/\.adv$/i, '');
      return i?.loadable === true && i?.folder !== true && looksMidSide(name) && name.toLowerCase().includes('eq');
    });
    if (item) return item.path;
  }
  return null;
}

const sameDevice = (a, b) => a?.name === b?.name && a?.class_name === b?.class_name;

async function loadMidSide(cmd, params, devices, before) {
  const path = await findMidSidePreset(cmd);
  if (path === null) throw new Error(NO_PRESET);
  const reply = await cmd('load_browser_item', { ...params, path });
  const now = list(reply?.devices);
  let index = now.findIndex((device, at) => !sameDevice(device, devices[at]));
  if (index < 0) index = now.length - 1;
  return moveDeviceTo(cmd, params, index, before, typeof reply?.track_epoch === 'number');
}

// Bands a reused EQ already shapes the sound with: switched on, and not a
// bell or shelf left at 0 dB.
function bandsInUse(parameters, suffix) {
  const value = (name) => parameters.find((p) => p.name === name)?.value;
  const taken = new Set();
  for (let band = 1; band <= 8; band += 1) {
    if (!(value(`${band} Filter On ${suffix}`) >= 0.5)) continue;
    const type = Math.round(numberOr(value(`${band} Filter Type ${suffix}`), BAND_TYPES.bell));
    const gained = [BAND_TYPES.bell, BAND_TYPES.low_shelf, BAND_TYPES.high_shelf].includes(type);
    if (!gained || Math.abs(numberOr(value(`${band} Gain ${suffix}`), 0)) > 0.05) taken.add(band);
  }
  return taken;
}

async function setBand(cmd, device, names, band, suffix) {
  const set = async (parameter, value) => (await cmd('set_device_parameter', { ...device, parameter, ...value }))?.display ?? '';
  const n = band.band;
  await set(`${n} Filter On ${suffix}`, { value: 1 });
  await set(`${n} Filter Type ${suffix}`, { value: BAND_TYPES[band.type] });
  let line = `${band.type.replace(/_/g, ' ')} ${await set(`${n} Frequency ${suffix}`, { target_display: numberOr(band.hz, 1000) })}`;
  if (hasGain(band.type)) line += ` ${await set(`${n} Gain ${suffix}`, { value: numberOr(band.gain_db, 0) })}`;
  if (typeof band.q === 'number') line += ` Q ${await set(bandQName(names, n, suffix), { target_display: band.q })}`;
  return line;
}

const readDevice = async (cmd, params, index) => cmd('get_device_parameters', { ...params, device_index: index });

export async function writeEq(cmd, target, bands, fresh = false, channel = 'stereo') {
  const { params, chain, main } = await chainOf(cmd, target);
  const devices = list(chain.devices);
  const midSide = channel !== 'stereo';
  const suffix = channel === 'side' ? 'B' : 'A';
  let index = fresh ? -1 : devices.findLastIndex((d) => d?.class_name === 'Eq8' && looksMidSide(d?.name) === midSide);
  let read = index >= 0 ? await readDevice(cmd, params, index) : null;
  const plan = planBands(bands, bandsInUse(list(read?.parameters), suffix));
  if (index < 0) {
    const before = insertionPoint(devices, main);
    index = midSide ? await loadMidSide(cmd, params, devices, before) : (await loadDeviceBefore(cmd, params, 'EQ Eight', before)).device_index;
    read = await readDevice(cmd, params, index);
  }
  const device = { ...params, device_index: index };
  const names = list(read?.parameters).map((p) => p.name);
  const lines = [];
  for (const band of plan) {
    lines.push(`band ${band.band}${midSide ? ` ${channel}` : ''}: ${await setBand(cmd, device, names, band, suffix)}`);
  }
  const result = { track: String(chain.name ?? ''), device_index: index, bands: lines };
  return midSide ? { ...result, channel, device: String(read?.device ?? '') } : result;
}
