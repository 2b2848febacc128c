// The Assistant's tool framework on a page, over the page's own Live command
// path (liveCommand → tessivaLive), with two small clip tools and in_range.
import { runTool } from '../../../src/assistant/runTool.js';
import { makeInRange } from '../../../src/assistant/tools/clips/inRange.js';
import { defineTool } from '../../../src/assistant/tools/framework/assistantTool.js';
import { createToolbox } from '../../../src/assistant/tools/framework/toolbox.js';
import { createClip, readClip } from '../../../src/assistant/tools/shared/clipIo.js';
import { placeOf } from '../../../src/assistant/tools/shared/places.js';
import { whereSchema } from '../../../src/assistant/tools/shared/schemas.js';
import { liveCommand } from '../../../src/liveOps/command.js';
import '../../../src/styles/index.css';

const schema = { type: 'object', properties: { where: whereSchema, notes: { type: 'array' } }, required: ['where'] };
const writeClip = ({ cmd }) => defineTool({
  name: 'write_clip', description: 'Writes a clip.', input_schema: schema,
  run: (input) => createClip(cmd, placeOf(input), 'Hook', 4, input.notes ?? [], false),
});
const getClipNotes = ({ cmd }) => defineTool({
  name: 'get_clip_notes', description: 'Reads a clip.', input_schema: schema,
  run: async (input) => (await readClip(cmd, placeOf(input))).notes.map((note) => note.pitch),
});

const box = createToolbox({ send: liveCommand, makers: { core: [getClipNotes, writeClip], inRange: makeInRange } });
const profile = { around: { start: box.startWrites, finish: box.finishWrites } };

window.runTool = async (name, input) => {
  const steps = [];
  const answer = await runTool(profile, box.assistantTools(), name, input, (step) => steps.push(step));
  return { answer, step: steps.at(-1) };
};
document.getElementById('root').textContent = 'ready';
