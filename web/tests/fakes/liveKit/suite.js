// One fake Live for a test file: started before its tests, stopped after.
// The record's fields are set once beforeAll has run: live (control ops),
// send (the transport's), cmd (the Assistant's command function over it) and
// sent (every {type, params} so far; tests may empty it).
import { afterAll, beforeAll } from 'vitest';
import { makeAssistantCommand } from '../../../src/assistant/tools/framework/assistantCommand.js';
import { fixturePath, startFakeLive } from './fakeLive.js';
import { scriptTransport } from './scriptTransport.js';

export function fakeLiveSuite(set = 'assistant_tools.json') {
  const suite = { live: null, send: null, cmd: null, sent: [] };
  let transport;
  beforeAll(async () => {
    suite.live = await startFakeLive({ set: fixturePath(set) });
    transport = await scriptTransport(suite.live.scriptPort);
    suite.send = (type, params = {}) => {
      suite.sent.push({ type, params });
      return transport.send(type, params);
    };
    suite.cmd = makeAssistantCommand(suite.send);
  });
  afterAll(async () => {
    transport?.close();
    await suite.live?.stop();
  });
  return suite;
}
