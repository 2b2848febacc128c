// One turn on the Anthropic Messages API: ask, run the tools the reply asks
// for, hand their results back, until the model stops or 24 requests are used.
import { anthropicClient, anthropicFailure } from './anthropicClient.js';
import { runTool } from './runTool.js';
import { checkStopped } from './stopped.js';

const MAX_REQUESTS = 24;
const MAX_TOKENS = 4000;
const REFUSAL = "I can't help with that one.";
const CUT_OFF = 'Not run: the reply was cut off.';

const count = (value) => (Number.isFinite(value) ? value : 0);

function addUsage(usage, reported) {
  if (!usage || !reported) return;
  usage.input += count(reported.input_tokens) + count(reported.cache_read_input_tokens)
    + count(reported.cache_creation_input_tokens);
  usage.output += count(reported.output_tokens);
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
      reply = await client.messages.create(
        { model: settings.model, max_tokens: MAX_TOKENS, system, tools: declarations, messages },
        { signal },
      );
    } catch (error) {
      throw anthropicFailure(error, signal);
    }
    addUsage(usage, reply.usage);
    const content = Array.isArray(reply.content) ? reply.content : [];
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
