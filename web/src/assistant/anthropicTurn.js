// One turn on the Anthropic Messages API: ask, run the tools the reply asks
// for, hand their results back, until the model stops or 24 requests are used.
import { anthropicClient, anthropicFailure } from './anthropicClient.js';
import { isObject, parseOutsideJson } from './outsideJson.js';
import { readBoundedText } from './replyText.js';
import { runTool } from './runTool.js';
import { checkStopped } from './stopped.js';
import { CUT_OFF } from './toolText.js';

const MAX_REQUESTS = 24;
const MAX_TOKENS = 4000;
const REFUSAL = "I can't help with that one.";

const count = (value) => (Number.isFinite(value) ? value : 0);

function addUsage(usage, reported) {
  if (!usage || !reported) return;
  usage.input += count(reported.input_tokens) + count(reported.cache_read_input_tokens)
    + count(reported.cache_creation_input_tokens);
  usage.output += count(reported.output_tokens);
}

const NOT_A_MESSAGE = 'Anthropic answered with something that is not a message.';
const TOO_LONG = 'Anthropic answered with more than can be read.';

// The reply read by the engine itself, bounded in size and nesting as every
// outside text is: the client would take an event stream or a cut body as an
// empty message, and a 50 MB one whole.
async function readMessage(response) {
  const text = await readBoundedText(response);
  if (text === undefined) throw new Error(TOO_LONG);
  const reply = parseOutsideJson(text);
  if (!isObject(reply) || reply.type !== 'message' || !Array.isArray(reply.content)) throw new Error(NOT_A_MESSAGE);
  return reply;
}

// A kept tool_use without its tool_result makes every later request fail,
// so a reply that ends the turn holding some gets them answered as not run.
function unansweredResults(toolUses) {
  return toolUses.map((block) => ({ type: 'tool_result', tool_use_id: block.id, content: CUT_OFF, is_error: true }));
}

export async function runAnthropicTurn(profile, settings, previous, prompt, context, emit, options = {}) {
  const { signal, usage } = options;
  const tools = profile.tools();
  const declarations = tools.map(({ name, description, input_schema }) => ({ name, description, input_schema }));
  const system = profile.system(profile.name, context);
  const messages = [...previous, { role: 'user', content: prompt }];
  const client = anthropicClient(settings.apiKey);

  for (let request = 0; request < MAX_REQUESTS; request += 1) {
    checkStopped(signal);
    let reply;
    try {
      const response = await client.messages.create(
        { model: settings.model, max_tokens: MAX_TOKENS, system, tools: declarations, messages },
        { signal },
      ).asResponse();
      reply = await readMessage(response);
    } catch (error) {
      throw anthropicFailure(error, signal);
    }
    addUsage(usage, reply.usage);
    const { content } = reply;
    // An empty assistant message is refused in any later request.
    if (content.length > 0) messages.push({ role: 'assistant', content });

    const text = content.filter((block) => block?.type === 'text').map((block) => block.text).join('\n').trim();
    if (text) emit({ role: 'assistant', text });

    const toolUses = content.filter((block) => block?.type === 'tool_use');
    if (reply.stop_reason === 'pause_turn') continue;
    if (reply.stop_reason !== 'tool_use' || toolUses.length === 0) {
      if (toolUses.length > 0) messages.push({ role: 'user', content: unansweredResults(toolUses) });
      if (reply.stop_reason === 'refusal') emit({ role: 'assistant', text: REFUSAL });
      return messages;
    }

    const results = [];
    for (const block of toolUses) {
      checkStopped(signal);
      const { content: result, error } = await runTool(profile, tools, block.name, block.input, emit);
      results.push({ type: 'tool_result', tool_use_id: block.id, content: result, ...(error ? { is_error: true } : {}) });
    }
    messages.push({ role: 'user', content: results });
  }
  return messages;
}
