// The one command function every Assistant tool reaches Live through.
import { liveCommand, runLiveCommand } from '../../../liveOps/command.js';

// send (type, params) → {ok, error, result}, or null when nothing answered:
// the page's liveCommand, or a test's transport.
export function makeAssistantCommand(send = liveCommand) {
  return function assistantCommand(type, params = {}) {
    return runLiveCommand(type, params, send);
  };
}

export const assistantCommand = makeAssistantCommand();
