// A track's inputs and outputs, and a device's sidechain input.
import { commandTool, givenFields } from '../shared/commandTool.js';
import { deviceAddress } from '../shared/schemas.js';
import { numberOr } from '../shared/inputs.js';
import { addressProperties, flag, integer, oneOf, text } from '../shared/schemaParts.js';

const IO_FIELDS = ['input', 'input_channel', 'output', 'output_channel', 'monitoring', 'arm'];

export const makeTrackIo = commandTool({
  name: 'track_io',
  description: 'Reads a track\'s input, output, monitoring and arm; with any of them given, sets those (names as Live lists them in its I/O choosers).',
  properties: {
    track_index: integer(), input: text(), input_channel: text(), output: text(), output_channel: text(),
    monitoring: oneOf(['in', 'auto', 'off']), arm: flag(),
  },
  required: ['track_index'],
  command: (input) => {
    const fields = givenFields(input, IO_FIELDS);
    const track = { track_index: numberOr(input.track_index, 0) };
    return Object.keys(fields).length > 0 ? ['set_track_io', { ...track, ...fields }] : ['get_track_io', track];
  },
});

export const makeSidechain = commandTool({
  name: 'sidechain',
  description: 'Routes a device\'s sidechain input from another track (input, input_channel as Live lists them). Scripts can route the sidechain of Live\'s Compressor, Gate, Glue Compressor and Auto Filter; a plug-in\'s sidechain is set in Live, and the device\'s S/C switch is turned on with set_device_parameter.',
  properties: { ...addressProperties, input: text('the source track, as Live lists it'), input_channel: text() },
  required: ['device_index'],
  command: (input) => ['device_sidechain', { ...deviceAddress(input), ...givenFields(input, ['input', 'input_channel']) }],
});
