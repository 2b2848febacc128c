// Reading a target track's devices: a Drum Rack's pads, a device's
// parameters and the texts Live shows for their values.
import { bool, isObject, list, num, str } from '../bridge/read.js';
import { runLiveCommand } from './command.js';

const address = (track, device) => ({ track_index: track, device_index: device });

export async function readDrumPads(track, device) {
  const r = await runLiveCommand('get_drum_pads', address(track, device));
  return list(isObject(r) ? r.pads : null).filter(isObject)
    .filter((p) => typeof p.note === 'number').map((p) => ({ note: p.note, name: str(p.name) }));
}

// The parameters an envelope can move: continuous, enabled, not the on switch.
export function envelopeParameters(parameters) {
  return list(parameters).filter(isObject)
    .filter((p) => !bool(p.quantized) && p.enabled === true && str(p.name) !== 'Device On')
    .map((p) => ({ name: str(p.name), min: num(p.min), max: num(p.max, 1) }));
}

export async function readDeviceParameters(track, device) {
  const r = await runLiveCommand('get_device_parameters', address(track, device));
  return envelopeParameters(isObject(r) ? r.parameters : null);
}

export async function readParameterDisplay(track, device, parameter, values) {
  const r = await runLiveCommand('get_parameter_display', { ...address(track, device), parameter, values });
  return list(isObject(r) ? r.display : null).map((text) => str(text));
}
