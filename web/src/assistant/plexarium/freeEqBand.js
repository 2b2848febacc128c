// A band the Assistant may shape without touching the producer's EQ work: an
// unused band of a stereo EQ Eight in front of the chain's tail, or a new EQ
// Eight there with every band off.
import { list } from '../../bridge/read.js';
import { chainTail, loadDeviceBefore } from '../tools/shared/deviceChain.js';
import { looksMidSide } from '../tools/shared/eqPlan.js';

const FREE_BANDS = [2, 3, 4, 5, 6, 7];

const switchOff = (device, band) => ({ type: 'set_device_parameter', params: { ...device, parameter: `${band} Filter On A`, value: 0 } });

// → {device: its index, band, undo: the action that takes it back}.
export async function freeEqBand(cmd, track) {
  const found = list((await cmd('get_tracks', {}))?.tracks)[track];
  if (!found) throw new Error(`Track ${track} does not exist`);
  const devices = list(found.devices);
  const tail = chainTail(devices);
  for (let index = tail - 1; index >= 0; index -= 1) {
    const candidate = devices[index];
    if (candidate?.class_name !== 'Eq8' || looksMidSide(candidate.name)) continue;
    const device = { track_index: track, device_index: index };
    const parameters = list((await cmd('get_device_parameters', device))?.parameters);
    const on = (band) => {
      const value = parameters.find((p) => p?.name === `${band} Filter On A`)?.value;
      return typeof value !== 'number' || value >= 0.5;
    };
    const band = FREE_BANDS.find((n) => !on(n));
    if (band !== undefined) return { device: index, band, undo: switchOff(device, band) };
  }
  const index = (await loadDeviceBefore(cmd, { track_index: track }, 'EQ Eight', tail)).device_index;
  const device = { track_index: track, device_index: index };
  for (let band = 1; band <= 8; band += 1) await cmd('set_device_parameter', switchOff(device, band).params);
  return { device: index, band: 2, undo: { type: 'delete_device', params: device } };
}
