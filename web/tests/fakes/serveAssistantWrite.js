// The fake Anthropic service for the standalone's Assistant write turn, on
// 127.0.0.1: prints "anthropic=<url>" and "ready", answers the turn of
// assistantWritePlan.js, and on a line on standard input (or its end)
// prints how many requests it answered and whether any was refused, then
// exits: 0 when every scripted answer went out and none was refused.
//   node serveAssistantWrite.js
import { createInterface } from 'node:readline';
import { writeTurnAnswers } from './assistantWritePlan.js';
import { startFakeProvider } from './providers.js';

const fake = await startFakeProvider('anthropic');
fake.answer(...writeTurnAnswers());
console.log(`anthropic=${fake.url}`);
console.log('ready');

const finish = async () => {
  const refused = fake.requests.filter((r) => r.refused);
  console.log(`requests=${fake.requests.length} refused=${refused.length} pending=${fake.pending()}`);
  await fake.close();
  process.exit(refused.length === 0 && fake.pending() === 0 ? 0 : 1);
};
createInterface({ input: process.stdin }).on('line', finish).on('close', finish);
