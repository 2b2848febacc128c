// Fake Anthropic and OpenAI endpoints on 127.0.0.1 for the Assistant's tests.
// Each answers from a scripted queue, records every request (method, path,
// headers, body), refuses what the real service refuses (missing key, the
// browser opt-in, tool calls left unanswered, empty messages) with the
// service's own error shapes, answers CORS preflights, and can hold a
// request open until the client gives up on it.
import http from 'node:http';

// The keys the fakes take; any other is refused as the services refuse it.
export const ANTHROPIC_KEY = 'sk-ant-api03-fake-key-for-tests'; // as long as real keys: the settings form lists models from 20 characters
export const OPENAI_KEY = 'sk-proj-fake-openai-key-for-tests';

const EXPOSED = 'request-id, x-request-id, retry-after, retry-after-ms, x-should-retry';

export function anthropicError(status, type, message, headers = {}) {
  return { status, headers, body: { type: 'error', error: { type, message }, request_id: 'req_fake_error' } };
}

export function openaiError(status, message, type = 'invalid_request_error', code = null, param = null) {
  return { status, body: { error: { message, type, param, code } } };
}

let serial = 0;

// A 200 reply of the Messages API, with a few fields a client must ignore.
export function anthropicMessage(content, stopReason = 'end_turn', usage = {}) {
  serial += 1;
  return {
    body: {
      id: `msg_fake_${serial}`, type: 'message', role: 'assistant', model: 'claude-fake-1', content,
      stop_reason: stopReason, stop_sequence: null, container: null, stop_details: null,
      usage: { input_tokens: 10, output_tokens: 5, cache_creation_input_tokens: 0, cache_read_input_tokens: 0, ...usage },
    },
  };
}

export const textBlock = (text) => ({ type: 'text', text, citations: null });
export const toolUse = (id, name, input = {}) => ({ type: 'tool_use', id, name, input, caller: { type: 'direct' } });

// A 200 reply of Chat Completions, with a few fields a client must ignore.
export function openaiCompletion(message, usage = { prompt_tokens: 10, completion_tokens: 5 }) {
  serial += 1;
  const finish = message.tool_calls?.length ? 'tool_calls' : 'stop';
  return {
    body: {
      id: `chatcmpl-fake${serial}`, object: 'chat.completion', created: 1750000000 + serial, model: 'gpt-fake',
      choices: [{ index: 0, logprobs: null, finish_reason: finish,
        message: { role: 'assistant', refusal: null, annotations: [], content: null, ...message } }],
      usage: { ...usage, total_tokens: 0, completion_tokens_details: { reasoning_tokens: 0 } },
      service_tier: 'default', system_fingerprint: 'fp_fake',
    },
  };
}

export const toolCall = (id, name, args) => ({ id, type: 'function', function: { name, arguments: args } });

// Same-role neighbours count as one message, as the Messages API merges them.
function mergedTurns(messages) {
  const turns = [];
  for (const message of messages) {
    const blocks = typeof message.content === 'string'
      ? [{ type: 'text', text: message.content }] : (Array.isArray(message.content) ? message.content : []);
    const last = turns[turns.length - 1];
    if (last && last.role === message.role) last.blocks.push(...blocks);
    else turns.push({ role: message.role, blocks: [...blocks], emptyAt: blocks.length === 0 });
  }
  return turns;
}

function anthropicRefusal(request) {
  const { headers, body } = request;
  if (!headers['x-api-key']) return anthropicError(401, 'authentication_error', 'x-api-key header is required');
  if (headers['x-api-key'] !== ANTHROPIC_KEY) return anthropicError(401, 'authentication_error', 'invalid x-api-key');
  if (headers['anthropic-version'] !== '2023-06-01') {
    return anthropicError(400, 'invalid_request_error', 'anthropic-version: header is required');
  }
  if (request.method !== 'POST' || request.path !== '/v1/messages') return null;
  if (body === undefined) return anthropicError(400, 'invalid_request_error', 'The request body is not valid JSON.');
  for (const field of ['model', 'max_tokens', 'messages']) {
    if (body[field] === undefined) return anthropicError(400, 'invalid_request_error', `${field}: Field required`);
  }
  const turns = mergedTurns(body.messages);
  for (let i = 0; i < turns.length; i += 1) {
    const turn = turns[i];
    if (turn.blocks.length === 0 && !(i === turns.length - 1 && turn.role === 'assistant')) {
      return anthropicError(400, 'invalid_request_error', `messages.${i}: all messages must have non-empty content except for the optional final assistant message`);
    }
    const asked = turn.role === 'assistant' ? turn.blocks.filter((b) => b.type === 'tool_use').map((b) => b.id) : [];
    const next = turns[i + 1];
    const answered = next ? next.blocks.filter((b) => b.type === 'tool_result').map((b) => b.tool_use_id) : [];
    const unanswered = asked.filter((id) => !answered.includes(id));
    if (next && unanswered.length > 0) {
      return anthropicError(400, 'invalid_request_error', `messages.${i + 1}: \`tool_use\` ids were found without \`tool_result\` blocks immediately after: ${unanswered.join(', ')}. Each \`tool_use\` block must have a corresponding \`tool_result\` block in the next message.`);
    }
    if (turn.role === 'user') {
      const before = i > 0 ? turns[i - 1].blocks.filter((b) => b.type === 'tool_use').map((b) => b.id) : [];
      const stray = turn.blocks.filter((b) => b.type === 'tool_result' && !before.includes(b.tool_use_id));
      if (stray.length > 0) {
        return anthropicError(400, 'invalid_request_error', `messages.${i}.content.0: unexpected \`tool_use_id\` found in \`tool_result\` blocks: ${stray[0].tool_use_id}. Each \`tool_result\` block must have a corresponding \`tool_use\` block in the previous message.`);
      }
    }
  }
  return null;
}

function openaiRefusal(request) {
  const { headers, body } = request;
  const auth = headers.authorization ?? '';
  if (!auth.startsWith('Bearer ')) {
    return openaiError(401, "You didn't provide an API key. You need to provide your API key in an Authorization header using Bearer auth (i.e. Authorization: Bearer YOUR_KEY).");
  }
  if (auth !== `Bearer ${OPENAI_KEY}`) {
    return openaiError(401, 'Incorrect API key provided: sk-...oops. You can find your API key at https://platform.openai.com/account/api-keys.', 'invalid_request_error', 'invalid_api_key');
  }
  if (request.method !== 'POST' || request.path !== '/v1/chat/completions') return null;
  if (body === undefined) return openaiError(400, 'We could not parse the JSON body of your request.');
  if (body.max_tokens !== undefined) {
    return openaiError(400, "Unsupported parameter: 'max_tokens' is not supported with this model. Use 'max_completion_tokens' instead.", 'invalid_request_error', 'unsupported_parameter', 'max_tokens');
  }
  const messages = Array.isArray(body.messages) ? body.messages : [];
  let open = [];
  for (let i = 0; i < messages.length; i += 1) {
    const m = messages[i];
    if (m.role === 'tool') {
      if (!open.includes(m.tool_call_id)) {
        return openaiError(400, "Invalid parameter: messages with role 'tool' must be a response to a preceding message with 'tool_calls'.", 'invalid_request_error', null, `messages.[${i}].role`);
      }
      open = open.filter((id) => id !== m.tool_call_id);
      continue;
    }
    if (open.length > 0) {
      return openaiError(400, `An assistant message with 'tool_calls' must be followed by tool messages responding to each 'tool_call_id'. The following tool_call_ids did not have response messages: ${open.join(', ')}`, 'invalid_request_error', null, 'messages');
    }
    if (m.role === 'assistant') {
      if (Array.isArray(m.tool_calls) && m.tool_calls.length === 0) {
        return openaiError(400, `Invalid 'messages[${i}].tool_calls': empty array. Expected an array with minimum length 1, but got an empty array instead.`, 'invalid_request_error', 'empty_array', `messages[${i}].tool_calls`);
      }
      if ((m.content === null || m.content === undefined) && !m.tool_calls) {
        return openaiError(400, "Invalid value for 'content': expected a string, got null.", 'invalid_request_error', null, `messages.[${i}].content`);
      }
      open = (m.tool_calls ?? []).map((call) => call.id);
    }
  }
  return null;
}

const REFUSALS = { anthropic: anthropicRefusal, openai: openaiRefusal };

export async function startFakeProvider(kind) {
  const queue = [];
  const requests = [];
  const preflights = [];
  const sockets = new Set();
  const heldClosures = [];

  const reply = (response, request, { status = 200, body, headers = {} }) => {
    const cors = kind === 'anthropic' && request.headers.origin
      && request.headers['anthropic-dangerous-direct-browser-access'] !== 'true'
      ? {} : { 'access-control-allow-origin': '*', 'access-control-expose-headers': EXPOSED };
    response.writeHead(status, {
      'content-type': 'application/json',
      [kind === 'anthropic' ? 'request-id' : 'x-request-id']: `req_fake_${requests.length}`,
      ...cors,
      ...headers,
    });
    response.end(typeof body === 'string' ? body : JSON.stringify(body));
  };

  const server = http.createServer((request, response) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      if (request.method === 'OPTIONS') {
        preflights.push({ path: request.url, headers: request.headers });
        response.writeHead(204, {
          'access-control-allow-origin': '*',
          'access-control-allow-methods': 'GET, POST, OPTIONS',
          'access-control-allow-headers': request.headers['access-control-request-headers'] ?? '',
          'access-control-max-age': '600',
        });
        response.end();
        return;
      }
      const text = Buffer.concat(chunks).toString('utf8');
      let body;
      try {
        body = text === '' ? undefined : JSON.parse(text);
      } catch {
        body = undefined;
      }
      const record = { method: request.method, path: request.url, headers: request.headers, body, aborted: false };
      requests.push(record);
      response.on('close', () => {
        if (!response.writableEnded) record.aborted = true;
        record.onClose?.();
      });
      if (kind === 'anthropic' && request.headers.origin
          && request.headers['anthropic-dangerous-direct-browser-access'] !== 'true') {
        reply(response, request, anthropicError(401, 'authentication_error', "CORS requests must set 'anthropic-dangerous-direct-browser-access' header"));
        return;
      }
      const refusal = REFUSALS[kind](record);
      if (refusal) {
        record.refused = refusal.body;
        reply(response, request, refusal);
        return;
      }
      const next = queue.shift();
      if (next === undefined) {
        reply(response, request, kind === 'anthropic'
          ? anthropicError(500, 'api_error', 'The fake has no answer scripted.', { 'x-should-retry': 'false' })
          : openaiError(500, 'The fake has no answer scripted.', 'server_error'));
      } else if (next.hold) {
        // Held unanswered; with sendHeaders the reply's head goes out and its
        // body never follows, so the client knows the request has arrived.
        if (next.sendHeaders) {
          response.writeHead(200, { 'content-type': 'application/json', 'access-control-allow-origin': '*' });
          response.flushHeaders();
        }
        next.arrive?.(record);
        heldClosures.push(new Promise((resolve) => {
          record.onClose = () => {
            next.close?.();
            resolve();
          };
        }));
      } else {
        reply(response, request, typeof next === 'function' ? next(record) : next);
      }
    });
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

  return {
    url: `http://127.0.0.1:${server.address().port}`,
    requests,
    preflights,
    // Answers for the coming requests, in order: {status, body, headers} or a
    // function of the request's record.
    answer: (...answers) => queue.push(...answers),
    pending: () => queue.length,
    // The next request is kept open, unanswered; `arrived` resolves with its
    // record, `closed` when the client has dropped it. Answers given as
    // {hold: true, sendHeaders?} do the same without the promises.
    hold() {
      let arrive;
      let close;
      const arrived = new Promise((resolve) => { arrive = resolve; });
      const closed = new Promise((resolve) => { close = resolve; });
      queue.push({ hold: true, arrive, close });
      return { arrived, closed };
    },
    // Resolves once every request held so far has been dropped by its client.
    heldClosed: () => Promise.all(heldClosures),
    close: () => new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      server.close(resolve);
    }),
  };
}
