// One turn on the OpenAI Chat Completions API, by plain requests: ask, run
// the tool calls of the reply, hand their results back, until the model stops
// or 24 requests are used.
import { parseOutsideJson, isObject } from './outsideJson.js';
import { providerAddress } from './providerAddresses.js';
import { runTool } from './runTool.js';
import { checkStopped, stoppedError } from './stopped.js';
import { plainText, readBoundedText } from './replyText.js';
import { CUT_OFF, cut } from './toolText.js';

const MAX_REQUESTS = 24;
const MAX_TOKENS = 4000;

const count = (value) => (Number.isFinite(value) ? value : 0);

// A request to OpenAI; its reply's body as parsed JSON, or a failure that says
// what OpenAI said. `describe` (status, parsed body, text) words the failure.
export async function openaiRequest(path, key, init, signal, describe) {
  let response;
  let text;
  try {
    response = await fetch(`${providerAddress('openai')}${path}`, {
      ...init,
      headers: { ...init.headers, authorization: `Bearer ${key}` },
      signal,
    });
    text = await readBoundedText(response);
  } catch (error) {
    if (signal?.aborted) throw stoppedError();
    throw new Error(`Could not reach OpenAI: ${error?.message ?? String(error)}`);
  }
  if (text === undefined) throw new Error('OpenAI answered with more than can be read.');
  const body = parseOutsideJson(text);
  if (!response.ok) throw new Error(describe(response.status, body, plainText(text)));
  if (!isObject(body)) throw new Error('OpenAI answered with something that is not JSON.');
  return body;
}

const errorMessage = (body) => (isObject(body) && isObject(body.error) && typeof body.error.message === 'string'
  ? body.error.message : '');

function arguments_(call) {
  const text = call?.function?.arguments;
  if (typeof text !== 'string' || text.trim() === '') return {};
  const parsed = parseOutsideJson(text);
  return isObject(parsed) ? parsed : {};
}

export async function runOpenAITurn(profile, settings, previous, prompt, context, emit, options = {}) {
  const { signal, usage } = options;
  const tools = profile.tools();
  const declarations = tools.map(({ name, description, input_schema }) => ({
    type: 'function',
    function: { name, description, parameters: input_schema },
  }));
  const system = { role: 'system', content: profile.system(profile.name, context) };
  const messages = [...previous, { role: 'user', content: prompt }];

  for (let request = 0; request < MAX_REQUESTS; request += 1) {
    checkStopped(signal);
    const body = {
      model: settings.openaiModel,
      max_completion_tokens: MAX_TOKENS,
      messages: [system, ...messages],
      tools: declarations,
      tool_choice: 'auto',
    };
    const reply = await openaiRequest('/v1/chat/completions', settings.openaiKey, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    }, signal, (status, parsed, text) => `OpenAI ${status}: ${errorMessage(parsed) || cut(text, 300)}`);

    if (usage && isObject(reply.usage)) {
      usage.input += count(reply.usage.prompt_tokens);
      usage.output += count(reply.usage.completion_tokens);
    }
    const choice = Array.isArray(reply.choices) ? reply.choices[0] : undefined;
    const message = choice?.message;
    if (!isObject(message)) return messages;
    const content = typeof message.content === 'string' ? message.content : null;
    const calls = Array.isArray(message.tool_calls) ? message.tool_calls : [];
    // An assistant message with neither content nor tool calls is refused in
    // any later request, and so is an empty tool_calls list: neither is kept.
    if (content === null && calls.length === 0) return messages;
    messages.push({ role: 'assistant', content, ...(calls.length > 0 ? { tool_calls: calls } : {}) });
    if (content !== null && content.trim() !== '') emit({ role: 'assistant', text: content.trim() });
    if (calls.length === 0) return messages;
    // Cut off at the token limit: the last call's arguments are unfinished.
    if (choice.finish_reason === 'length') {
      for (const call of calls) messages.push({ role: 'tool', tool_call_id: call?.id, content: CUT_OFF });
      return messages;
    }

    for (const call of calls) {
      const input = arguments_(call);
      checkStopped(signal);
      const { content: result } = await runTool(profile, tools, String(call?.function?.name ?? ''), input, emit);
      messages.push({ role: 'tool', tool_call_id: call?.id, content: result });
    }
  }
  return messages;
}
