// The page's registered tools over a test's send, by name (write tracking
// and track identity included, as on the page).
import { createToolbox } from '../../src/assistant/tools/framework/toolbox.js';
import { toolMakers } from '../../src/assistant/tools/registry.js';
import { fakeClock } from './liveKit/index.js';

export function coreTools(send) {
  const box = createToolbox({ send, makers: toolMakers, clock: fakeClock() });
  const tools = new Map(box.assistantTools().map((tool) => [tool.name, tool]));
  return { box, run: (name, input = {}) => tools.get(name).run(input), tools };
}
