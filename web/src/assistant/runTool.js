// Runs one tool the model asked for and shows it as a step of the chat. A
// tool's failure, and input it is not given (see toolInput.js), go back to
// the model as its result; neither ever ends a turn.
import { inputProblem, withinBounds } from './toolInput.js';
import { RESULT_LIMIT, cut, inputDetail, inputForTrace, jsonText } from './toolText.js';

let calls = 0; // step ids count over the page's lifetime

function writesOf(profile) {
  const writes = profile.around?.finish?.();
  return Array.isArray(writes) && writes.length > 0 ? { writes } : {};
}

export async function runTool(profile, tools, name, input, emit) {
  calls += 1;
  const id = `call${calls}`;
  const given = input ?? {};
  const detail = withinBounds(given) ? inputDetail(given) : '';
  const started = Date.now();
  const step = { role: 'tool', id, text: name, detail };
  emit({ ...step, status: 'running' });
  profile.around?.start?.(name);
  try {
    const tool = tools.find((candidate) => candidate.name === name);
    if (!tool) throw new Error(`No tool called ${name}`);
    const problem = inputProblem(tool, given);
    if (problem) throw new Error(problem);
    const result = jsonText(await tool.run(given));
    emit({ ...step, status: 'done', ms: Date.now() - started, result: cut(result, 600), ...writesOf(profile) });
    profile.trace?.(`assistant tool ${name} ${inputForTrace(given)}`);
    return { content: cut(result, RESULT_LIMIT), error: false };
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    emit({ ...step, status: 'failed', ms: Date.now() - started, result: cut(message, 600), ...writesOf(profile) });
    profile.trace?.(`assistant tool ${name} failed: ${cut(String(error), 200)}`);
    return { content: `Error: ${message}`, error: true };
  }
}
