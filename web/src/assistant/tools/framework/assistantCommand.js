// The one command function every Assistant tool reaches Live through.
import { liveCommand } from '../../../liveOps/command.js';

// send (type, params) → {ok, error, result}, or null when nothing answered:
// the page's liveCommand, or a test's transport.
export function makeAssistantCommand(send = liveCommand) {
  return async function assistantCommand(type, params = {}) {
    const answer = await send(type, params);
    if (answer === null || answer === undefined) throw new Error('The plug-in did not answer.');
    if (!answer.ok) throw new Error(answer.error || `${type} failed`);
    return answer.result;
  };
}

export const assistantCommand = makeAssistantCommand();
