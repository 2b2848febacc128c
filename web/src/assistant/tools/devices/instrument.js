// enable_instrument: switch a track's instrument (or all its devices) on or
// off, and say when the instrument will still be near silent.
import { list } from '../../../bridge/read.js';
import { defineTool } from '../framework/assistantTool.js';
import { numberOr } from '../shared/inputs.js';
import { flag, integer } from '../shared/schemaParts.js';

const QUIET = /^(dynamics|expression)$/i;
const NEAR_MIN = 0.02;

async function quietNote(cmd, trackIndex, deviceIndex) {
  try {
    const params = list((await cmd('get_device_parameters', { track_index: trackIndex, device_index: deviceIndex }))?.parameters);
    const low = params.filter((p) => QUIET.test(String(p?.name ?? '').trim()) && typeof p.value === 'number'
      && p.value - numberOr(p.min, 0) <= NEAR_MIN * (numberOr(p.max, 1) - numberOr(p.min, 0)));
    if (low.length === 0) return null;
    return `${low.map((p) => p.name).join(' and ')} sit at ${low.map((p) => (typeof p.display === 'string' ? p.display : String(p.value))).join(' / ')}: the instrument will be near silent until they are ridden (add_expression) or raised (shape_sound).`;
  } catch {
    return null;
  }
}

export const makeEnableInstrument = ({ cmd }) => defineTool({
  name: 'enable_instrument',
  description: 'Switches a track\'s instrument on (or off with enabled false); all_devices switches every device of the track.',
  input_schema: {
    type: 'object',
    properties: { track_index: integer(), enabled: flag('true unless false'), all_devices: flag() },
    required: ['track_index'],
  },
  run: async (input) => {
    const trackIndex = numberOr(input.track_index, 0);
    const track = list((await cmd('get_tracks', {}))?.tracks)[trackIndex];
    if (!track) throw new Error(`Track ${trackIndex} does not exist`);
    const all = list(track.devices).map((device, at) => ({ ...device, index: numberOr(device?.index, at) }));
    const devices = input.all_devices === true ? all : all.filter((d) => d.type === 'instrument').slice(0, 1);
    if (devices.length === 0) throw new Error(`${track.name} has no instrument`);
    const enabled = input.enabled !== false;
    const replies = [];
    for (const device of devices) {
      replies.push(await cmd('set_device_enabled', { track_index: trackIndex, device_index: device.index, enabled }));
    }
    const result = { track: track.name, enabled, devices: replies };
    if (enabled) {
      const note = await quietNote(cmd, trackIndex, devices[0].index);
      if (note) result.note = note;
    }
    return result;
  },
});
