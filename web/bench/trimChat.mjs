// node bench/trimChat.mjs: trimming chats at and over the 1.5 million
// character limit, against one encoding of the same chat as the baseline
// (a chat under the limit costs exactly that).
import { measure, report } from './measure.mjs';
import { CHAT_LIMIT, trimChat } from '../src/chat/savedChat.js';

// Turns of a prompt, a tool step and a reply, with the Anthropic history.
function chatOf(characters) {
  const messages = [];
  const history = [];
  for (let t = 0; JSON.stringify(messages).length * 2 < characters; t += 1) {
    const body = `Turn ${t}: the pads move to B♭ over "Kick". `.repeat(40);
    messages.push({ role: 'user', text: `Make bar ${t} darker` },
      { role: 'tool', id: `call${t}`, text: 'get_set', detail: '{\n  "track": 1\n}', status: 'done', ms: 84, result: '{"tempo":124}' },
      { role: 'assistant', text: body, meta: 'Claude Opus 5.5 · 6.2s · 18.4k in / 640 out' });
    history.push({ role: 'user', content: `Make bar ${t} darker` },
      { role: 'assistant', content: [{ type: 'tool_use', id: `toolu_${t}`, name: 'get_set', input: { track: 1 } }] },
      { role: 'user', content: [{ type: 'tool_result', tool_use_id: `toolu_${t}`, content: '{"tempo":124}' }] },
      { role: 'assistant', content: [{ type: 'text', text: body }] });
  }
  return { v: 1, messages, history: { provider: 'anthropic', messages: history }, cards: {}, cardNotes: {} };
}

for (const size of [CHAT_LIMIT - 60_000, 1_600_000, 3_000_000]) {
  const chat = chatOf(size);
  const length = JSON.stringify(chat).length;
  const trimmed = trimChat(chat).length;
  const baseline = measure(() => JSON.stringify(chat), { minMs: 1000, warmup: 3 });
  console.log(`chat of ${length} characters, ${chat.messages.length} messages -> ${trimmed} characters`);
  report('  JSON.stringify once (baseline)', baseline);
  report('  trimChat', measure(() => trimChat(chat), { minMs: 1000, warmup: 3 }), baseline, 'of one encoding');
}
