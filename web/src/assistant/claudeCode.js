// The page's half of the Claude Code link: whether it is there, one run with
// its streamed lines, a stop, and the end of a run as success or failure.
import { listenToBackend } from '../bridge/events.js';
import { callNative, isInsidePlugin } from '../bridge/nativeBridge.js';
import { isObject } from './outsideJson.js';
import { parseClaudeCodeLine } from './claudeCodeLines.js';
import { stoppedError } from './stopped.js';

const OUTSIDE = 'The Claude subscription works inside the plug-in, through Claude Code on this computer.';
const TAIL_CHARS = 600;

let runs = 0;

export async function claudeCodeStatus() {
  if (!isInsidePlugin()) return undefined;
  const answer = await callNative('morvClaudeCode', { action: 'status' });
  if (!isObject(answer)) return undefined;
  return {
    found: answer.found === true,
    path: typeof answer.path === 'string' ? answer.path : '',
    mcp: answer.mcp === true,
  };
}

export function onClaudeCodeEvent(handler) {
  if (!isInsidePlugin()) return { remove: () => {} };
  const remove = listenToBackend('morvClaudeCode', (payload) => handler(isObject(payload) ? payload : {}));
  return { remove };
}

export function runClaudeCode(options, onEvent, signal) {
  if (!isInsidePlugin()) return Promise.reject(new Error(OUTSIDE));
  if (signal?.aborted) return Promise.reject(stoppedError());
  runs += 1;
  const id = `cc${Date.now()}-${runs}`;
  let session = options.resume || '';
  let sawDone = false;
  let failedDone = false;
  let tail = '';

  return new Promise((resolve, reject) => {
    let settled = false;
    let subscription = { remove: () => {} };
    const stop = () => {
      callNative('morvClaudeCode', { action: 'stop' });
    };
    const finish = (settle, value) => {
      if (settled) return;
      settled = true;
      subscription.remove();
      signal?.removeEventListener('abort', stop);
      settle(value);
    };

    const onLine = (line) => {
      const events = parseClaudeCodeLine(line);
      if (events.length === 0 && !line.startsWith('{')) tail = `${tail}\n${line}`.slice(-TAIL_CHARS);
      for (const event of events) {
        if (event.kind === 'session') session = event.session;
        if (event.kind === 'done') {
          sawDone = true;
          failedDone = event.error;
          if (event.error && event.text !== '') tail = event.text;
        }
        onEvent(event);
      }
    };

    const onEnd = (code) => {
      if (signal?.aborted) {
        finish(reject, stoppedError());
      } else if (!sawDone || code !== 0 || failedDone) {
        // An error result fails the run even when Claude Code exits with 0.
        const told = tail.trim();
        const fallback = failedDone && code === 0 ? 'Claude Code ended with an error.' : `Claude Code stopped (exit ${code}).`;
        finish(reject, new Error(told || fallback));
      } else {
        finish(resolve, session);
      }
    };

    subscription = onClaudeCodeEvent((payload) => {
      if (settled || payload.id !== id) return;
      if (typeof payload.line === 'string') onLine(payload.line);
      if (payload.done) onEnd(Number.isFinite(payload.code) ? payload.code : 0);
    });
    signal?.addEventListener('abort', stop);

    const run = { action: 'run', id, prompt: options.prompt, system: options.system, model: options.model };
    if (options.resume) run.resume = options.resume;
    callNative('morvClaudeCode', run).then((answer) => {
      if (isObject(answer) && answer.ok === true) return;
      const said = isObject(answer) && typeof answer.error === 'string' && answer.error !== '' ? answer.error : '';
      finish(reject, new Error(said || 'Claude Code could not start.'));
    });
  });
}
