// Serves the fake Anthropic service for the standalone's listening turn
// (listeningTurn.js): the model calls mix_check, then answers. Prints
// "anthropic=<url>" and "ready"; when a line arrives on standard input,
// checks what the service was sent, prints "ok" or the problems, and exits
// (0 or 1).
//   node serveListeningTurn.js
import { createInterface } from 'node:readline';
import { anthropicMessage, startFakeProvider, textBlock, toolUse } from './providers.js';

const LISTENING = ['plexarium_live', 'mix_contribution', 'find_space', 'duck_check', 'mix_check', 'song_pass', 'try_move',
  'mix_fix', 'mix_review', 'mix_target', 'plexarium_key', 'plexarium_snapshots', 'plexarium_capture'];

const fake = await startFakeProvider('anthropic');
fake.answer(
  anthropicMessage([textBlock('Listening.'), toolUse('toolu_mix', 'mix_check', {})], 'tool_use'),
  anthropicMessage([textBlock('Pad and Lead fight in the low mids.')]),
);
console.log(`anthropic=${fake.url}`);
console.log('ready');

function problems() {
  const found = [];
  const [first, second] = fake.requests.map((r) => r.body);
  if (!second) return ['the page sent fewer than two requests'];
  const names = first.tools.map((t) => t.name);
  if (JSON.stringify(names.slice(-13)) !== JSON.stringify(LISTENING)) found.push(`the tools ended ${names.slice(-13).join(', ')}`);
  const result = second.messages.at(-1).content?.[0];
  if (result?.type !== 'tool_result' || result.is_error) found.push(`the tool result was ${JSON.stringify(result)?.slice(0, 300)}`);
  else {
    const answer = JSON.parse(result.content);
    if (JSON.stringify(answer.collisions?.[0]?.who) !== '["Lead","Pad"]') found.push(`mix_check answered ${result.content.slice(0, 300)}`);
  }
  if (fake.pending() > 0) found.push('the page asked less than the fake was scripted for');
  return found;
}

createInterface({ input: process.stdin }).on('line', async () => {
  const found = problems();
  console.log(found.length ? found.join('\n') : `ok: ${fake.requests.length} requests, the model's mix_check heard Lead and Pad`);
  await fake.close();
  process.exit(found.length ? 1 : 0);
});
