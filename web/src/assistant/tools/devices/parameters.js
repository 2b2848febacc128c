// Reading and setting device parameters, and switching devices on and off.
import { defineTool } from '../framework/assistantTool.js';
import { commandTool } from '../shared/commandTool.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { deviceAddress } from '../shared/schemas.js';
import { setByDisplay } from '../shared/setByDisplay.js';
import { fitsRoom } from '../shared/fitResult.js';
import { addressProperties, flag, integer, number, text } from '../shared/schemaParts.js';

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

// A plug-in may show Live hundreds of parameters: the list shortens until the
// reply fits whole, and past that it is given in pages from from_index.
const SHORT = 'parameters is shortened to "index:name = display" to fit the reply; value, min and max are left out.';
const page = (first, last, all) => `parameters is shortened to "index:name = display" and holds ${first}-${last} of the ${all}, to fit the reply; ask again with from_index ${last + 1} for the rest.`;

function fitParameters(reply, from) {
  const all = Array.isArray(reply?.parameters) ? reply.parameters : [];
  const listed = from > 0 ? { ...reply, parameters: all.slice(from) } : reply;
  if (fitsRoom(listed)) return listed;
  const lines = listed.parameters.map((p) => `${p?.index}:${p?.name} = ${p?.display}`);
  const short = { ...listed, parameters: lines, fitted: SHORT };
  if (fitsRoom(short)) return short;
  let kept = lines.length;
  const paged = () => ({ ...listed, parameters: lines.slice(0, kept), fitted: page(from, from + kept - 1, all.length) });
  while (kept > 1 && !fitsRoom(paged())) kept -= 1;
  return paged();
}

export const makeGetDeviceParameters = ({ cmd }) => defineTool({
  name: 'get_device_parameters',
  description: 'Lists a device\'s parameters: name, value, range and what Live\'s display shows.',
  input_schema: {
    type: 'object',
    properties: { ...addressProperties, from_index: integer('list from this parameter on (a long list comes in pages)') },
    required: ['device_index'],
  },
  run: async (input) => fitParameters(await cmd('get_device_parameters', deviceAddress(input)), Math.max(0, Math.floor(numberOr(input.from_index, 0)))),
});

export const makeDeviceOn = commandTool({
  name: 'device_on',
  description: 'Switches a device on or off (its Device On switch).',
  properties: { ...addressProperties, enabled: flag() },
  required: ['device_index', 'enabled'],
  command: (input) => ['set_device_enabled', { ...deviceAddress(input), enabled: input.enabled === true }],
});
