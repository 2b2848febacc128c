// Adding a ducker: a Compressor in front of the chain tail, keyed from the
// key track, its sidechain switched on and its settings aimed at by display.
import { chainTail, loadDeviceBefore } from '../shared/deviceChain.js';

const DEFAULTS = { threshold: -30, ratio: 4, attack: 0.5, release: 120 };

const ignoring = async (step) => {
  try {
    await step();
  } catch {
    // a control this compressor lacks is skipped
  }
};

// target: a command address ({track_index} or {return_index}); devices: its chain now.
export async function addDucker(cmd, target, devices, key, options) {
  const { wet, threshold, ratio, attack, release } = { ...DEFAULTS, ...options };
  const loaded = await loadDeviceBefore(cmd, target, 'Compressor', chainTail(devices));
  const device = { ...target, device_index: loaded.device_index };
  await cmd('device_sidechain', { ...device, input: key });
  const set = (parameter, params) => ignoring(() => cmd('set_device_parameter', { ...device, parameter, ...params }));
  await set('S/C On', { value: 1 });
  for (const [parameter, target_display] of [['Threshold', threshold], ['Ratio', ratio], ['Attack', attack], ['Release', release]]) {
    await set(parameter, { target_display });
  }
  const percent = Math.round(wet * 100);
  await set('Dry/Wet', { target_display: percent });
  return `Compressor at ${loaded.device_index}, keyed from ${key}, ${percent}% wet`;
}
