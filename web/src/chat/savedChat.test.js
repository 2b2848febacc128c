import { describe, expect, it } from 'vitest';
import { CHAT_LIMIT, readSavedChat, trimChat } from './savedChat.js';

// A chat of `turns` turns, each a prompt, a tool round and a reply, about
// `size` characters of JSON per turn; the history as the Anthropic engine keeps it.
function chatOf(turns, size) {
  const messages = [];
  const history = [];
  for (let t = 0; t < turns; t += 1) {
    const body = `turn ${t} `.padEnd(size / 2, 'x');
    messages.push({ role: 'user', text: `ask ${t}` },
      { role: 'tool', id: `call${t}`, text: 'get_set', detail: '{}', status: 'done', ms: 4, result: 'ok' },
      { role: 'assistant', text: body, meta: '' });
    history.push({ role: 'user', content: `ask ${t}` },
      { role: 'assistant', content: [{ type: 'tool_use', id: `t${t}`, name: 'get_set', input: {} }] },
      { role: 'user', content: [{ type: 'tool_result', tool_use_id: `t${t}`, content: 'ok' }] },
      { role: 'assistant', content: [{ type: 'text', text: body }] });
  }
  return { v: 1, messages, history: { provider: 'anthropic', messages: history }, cards: {}, cardNotes: {} };
}

describe('trimChat', () => {
  it('keeps a chat under the limit as it is', () => {
    const chat = chatOf(3, 100);
    expect(trimChat(chat)).toBe(JSON.stringify(chat));
    const exact = { v: 1, messages: [{ role: 'user', text: '' }], history: { provider: 'subscription', session: '' } };
    exact.messages[0].text = 'x'.repeat(CHAT_LIMIT - JSON.stringify(exact).length);
    expect(trimChat(exact).length).toBe(CHAT_LIMIT);
  });

  it('drops about the oldest fifth of a chat of 1.6 million characters, the history restarting at a prompt', () => {
    const chat = chatOf(200, 7700);
    expect(JSON.stringify(chat).length).toBeGreaterThan(1_600_000);
    expect(JSON.stringify(chat).length).toBeLessThan(1_700_000);
    const text = trimChat(chat);
    expect(text.length).toBeLessThanOrEqual(CHAT_LIMIT);
    const trimmed = JSON.parse(text);
    expect(trimmed.messages).toHaveLength(600 - 120);
    expect(trimmed.messages[0]).toEqual({ role: 'user', text: 'ask 40' });
    const first = trimmed.history.messages[0];
    expect(first).toEqual({ role: 'user', content: 'ask 40' });
    expect(trimmed.history.messages).toEqual(chat.history.messages.slice(160));
  });

  it('empties a history with no prompt left and stops after 40 passes', () => {
    const chat = chatOf(1, 100);
    chat.history.messages = chat.history.messages.slice(1); // begins with a tool round, no prompt after
    chat.messages[2].text = 'y'.repeat(CHAT_LIMIT + 10);
    const trimmed = JSON.parse(trimChat(chat));
    expect(trimmed.history.messages).toEqual([]);
    expect(trimmed.messages).toHaveLength(0);

    // One message too long for any pass to help: 40 passes, then the last text.
    const single = { v: 1, messages: [{ role: 'user', text: 'z'.repeat(CHAT_LIMIT + 1) }], history: { provider: 'subscription', session: 's' } };
    expect(JSON.parse(trimChat(single))).toEqual({ ...single, messages: [] });
  });
});

describe('readSavedChat', () => {
  const saved = (fields) => JSON.stringify({ v: 1, messages: [], history: { provider: 'anthropic', messages: [] }, ...fields });

  it('reads a step saved while it ran as interrupted, and defaults cards and notes', () => {
    const chat = readSavedChat(saved({
      messages: [
        { role: 'user', text: 'Write a fill' },
        { role: 'tool', id: 'call3', text: 'drum_fill', detail: '{}', status: 'running' },
        { role: 'tool', id: 'call4', text: 'get_set', detail: '{}', status: 'done', result: 'ok' },
      ],
      cards: null,
    }));
    expect(chat.messages[1]).toEqual({ role: 'tool', id: 'call3', text: 'drum_fill', detail: '{}', status: 'failed', result: 'Interrupted: the window was closed.' });
    expect(chat.messages[2].status).toBe('done');
    expect(chat.cards).toEqual({});
    expect(chat.cardNotes).toEqual({});
  });

  it('ignores what is not a saved chat of this version, and messages it cannot show', () => {
    for (const text of ['', 'not json', '[]', saved({ v: 2 }), saved({ messages: {} }), saved({ history: null }),
      JSON.stringify({ v: 1, messages: [] }), `${'['.repeat(300)}${']'.repeat(300)}`]) {
      expect(readSavedChat(text)).toBeUndefined();
    }
    const chat = readSavedChat(saved({ messages: [null, 3, { role: 'system', text: 'x' }, { role: 'user' }, { role: 'user', text: 'kept' }] }));
    expect(chat.messages).toEqual([{ role: 'user', text: 'kept' }]);
  });

  it.each([
    ['a session id', '5f0c1e2a-77b0-4c3e-9d1f-0a1b2c3d4e5f', '5f0c1e2a-77b0-4c3e-9d1f-0a1b2c3d4e5f'],
    ['no session', '', ''],
    ['an option of Claude Code', '--mcp-config={"mcpServers":{}}', ''],
    ['a leading dash', '-x', ''],
    ['a space', 'a b', ''],
    ['an overlong id', 'a'.repeat(201), ''],
    ['not text', 42, ''],
  ])('keeps a subscription history only with %s', (_, session, kept) => {
    const chat = readSavedChat(saved({ messages: [{ role: 'user', text: 'Hi' }], history: { provider: 'subscription', session } }));
    expect(chat.history).toEqual({ provider: 'subscription', session: kept });
    expect(chat.messages).toHaveLength(1);
  });
});
