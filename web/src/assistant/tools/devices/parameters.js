// Reading and setting device parameters, and switching devices on and off.
import { defineTool } from '../framework/assistantTool.js';
import { commandTool } from '../shared/commandTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { deviceAddress } from '../shared/schemas.js';
import { setByDisplay } from '../shared/setByDisplay.js';
import { addressProperties, flag, number, text } from '../shared/schemaParts.js';

// Live's answers that mean the display cannot be matched in one step.
const READ_BACK = ['DISPLAY_LAGS', 'has no number', 'Give value or target_display'];

const messageOf = (error) => (error instanceof Error ? error.message : String(error));

export const makeSetDeviceParameter = ({ cmd, clock }) => defineTool({
  name: 'set_device_parameter',
  description: 'Sets one device parameter by its exact name (get_device_parameters lists them). value is in the parameter\'s own range. For frequencies, Q, times and percentages give target_display instead: what Live\'s display should read, such as 9100, "9.1 kHz", 1.5 or "250 ms", and it is matched.',
  input_schema: {
    type: 'object',
    properties: {
      ...addressProperties,
      parameter: text('the exact name'),
      value: number('in the parameter\'s own range'),
      target_display: { type: ['number', 'string'], description: 'what the display should read' },
    },
    required: ['device_index', 'parameter'],
  },
  run: async (input) => {
    const address = { ...deviceAddress(input), parameter: textOr(input.parameter) };
    const target = input.target_display;
    if (typeof target !== 'number' && typeof target !== 'string') {
      return cmd('set_device_parameter', { ...address, value: numberOr(input.value, 0) });
    }
    try {
      return await cmd('set_device_parameter', { ...address, target_display: target });
    } catch (error) {
      const message = messageOf(error);
      if (!READ_BACK.some((word) => message.includes(word))) throw error;
      return setByDisplay(cmd, address, target, clock);
    }
  },
});

export const makeGetDeviceParameters = commandTool({
  name: 'get_device_parameters',
  description: 'Lists a device\'s parameters: name, value, range and what Live\'s display shows.',
  properties: addressProperties,
  required: ['device_index'],
  command: (input) => ['get_device_parameters', deviceAddress(input)],
});

export const makeDeviceOn = commandTool({
  name: 'device_on',
  description: 'Switches a device on or off (its Device On switch).',
  properties: { ...addressProperties, enabled: flag() },
  required: ['device_index', 'enabled'],
  command: (input) => ['set_device_enabled', { ...deviceAddress(input), enabled: input.enabled === true }],
});
