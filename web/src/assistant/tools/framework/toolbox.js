// The Assistant's tools over one command function: write tracking below
// track identity, and the tool list that every turn rebuilds.
import { pageClock } from '../shared/clock.js';
import { makeAssistantCommand } from './assistantCommand.js';
import { assembleTools } from './assembly.js';
import { trackIdentity } from './trackIdentity.js';
import { writeTracking } from './writeTracking.js';

// send: the page's liveCommand, or a test's transport; makers: see assembly.js;
// store: the sibling analyser's files (the page's own when not given).
export function createToolbox({ send, clock = pageClock, makers = {}, store } = {}) {
  const writes = writeTracking(makeAssistantCommand(send));
  const identity = trackIdentity(writes.cmd);
  const context = { cmd: identity.cmd, clock, ...(store ? { store } : {}) };
  return {
    ...writes,
    cmd: identity.cmd,
    identity,
    assistantTools: () => assembleTools(context, identity, makers),
  };
}
