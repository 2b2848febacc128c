// node bench/toolCalls.mjs: what the Assistant's tool framework costs in Live
// round trips (commands per call, counted on a recorder that answers as the
// script does) and in what every model request carries (the declarations).
import { declarationOf, defineTool } from '../src/assistant/tools/framework/assistantTool.js';
import { makeAssistantCommand } from '../src/assistant/tools/framework/assistantCommand.js';
import { createToolbox } from '../src/assistant/tools/framework/toolbox.js';
import { toolMakers } from '../src/assistant/tools/registry.js';
import { chainPathSchema, whereSchema } from '../src/assistant/tools/shared/schemas.js';
import { setByDisplay } from '../src/assistant/tools/shared/setByDisplay.js';
import { fakeClock } from '../tests/fakes/liveKit/fakeClock.js';
import { commandRecorder } from '../tests/fakes/liveKit/recorder.js';

// A plug-in knob that shows its text only once set: "<value> Hz", or a word.
function knob(display) {
  let value = 0;
  return commandRecorder({
    get_device_parameters: () => ({ parameters: [{ name: 'Knob', value, min: 0, max: 1, display: display(value) }] }),
    set_device_parameter: (params) => { value = params.value; return { value }; },
  });
}

async function countDisplay(display, target) {
  const recorder = knob(display);
  await setByDisplay(makeAssistantCommand(recorder.send), { track_index: 0, device_index: 0, parameter: 'Knob' }, target, fakeClock()).catch(() => {});
  return recorder.calls.length;
}

const hz = (v) => `${(20 + 19980 * v).toFixed(1)} Hz`;
const words = (last) => (v) => (v >= 1 && last ? 'Noise' : v < 0.5 ? 'Sine' : 'Saw');
console.log('setByDisplay, commands per call');
console.log(`  by number (1000 Hz)                 ${await countDisplay(hz, 1000)}`);
console.log(`  by text, found first try ("Sine")   ${await countDisplay(words(false), 'sine')}`);
console.log(`  by text, found last try ("Noise")   ${await countDisplay(words(true), 'noise')}`);
console.log(`  by text, never shown (fails)        ${await countDisplay(words(false), 'Square')}`);

// One write with and without indices the model read before: track identity's cost.
const reader = ({ cmd }) => defineTool({ name: 'get_set', description: 'Reads.', input_schema: { type: 'object', properties: {} }, showsTrackIndices: true, run: () => cmd('get_tracks', {}) });
const writer = ({ cmd }) => defineTool({
  name: 'write_clip', description: 'Writes.', input_schema: { type: 'object', properties: { track_index: { type: 'integer' } } },
  run: (input) => cmd('create_midi_clip', { track_index: input.track_index ?? 0 }),
});
async function countWrite(input) {
  const recorder = commandRecorder({ get_tracks: { tracks: [{ index: 2, name: 'Bass' }] }, create_midi_clip: {}, remap_tracks: (p) => ({ epoch: 1, indices: p.indices, moves: [] }) });
  const tools = createToolbox({ send: recorder.send, makers: { core: [reader, writer] } }).assistantTools();
  await tools[0].run({});
  await tools[1].run({});
  const before = recorder.calls.length;
  await tools[1].run(input);
  return recorder.calls.length - before;
}
const plain = await countWrite({});
const indexed = await countWrite({ track_index: 2 });
console.log('a write after get_set, commands per call');
console.log(`  without track indices               ${plain}`);
console.log(`  with track_index                    ${indexed}  (${indexed - plain} more: remap_tracks)`);
console.log(`  with track_name                     ${await countWrite({ track_name: 'Bass' })}  (get_tracks, no remap)`);

// What every model request carries, for the tools built so far.
const declarations = createToolbox({ send: async () => null, makers: toolMakers }).assistantTools().map(declarationOf);
const text = JSON.stringify(declarations);
const named = createToolbox({ send: async () => null, makers: { core: [writer] } }).assistantTools()[0];
console.log(`shared pieces each tool that uses them adds: where ${JSON.stringify(whereSchema).length}, chain_path ${JSON.stringify(chainPathSchema).length}, track_name ${JSON.stringify(named.input_schema.properties.track_name).length} characters`);
console.log(`declarations: ${declarations.length} tools, ${text.length} characters of JSON (${declarations.map((d) => `${d.name} ${JSON.stringify(d).length}`).join(', ')})`);
