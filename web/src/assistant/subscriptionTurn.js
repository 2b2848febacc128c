// One turn through the producer's Claude Code: it runs the tools itself (the
// MCP server's), so the page only shows what it reports. No writes are
// tracked on this provider.
import { runClaudeCode } from './claudeCode.js';
import { cut, inputDetail, inputForTrace } from './toolText.js';

const TOO_LONG = 'The result was too long to show.';

export async function runSubscriptionTurn(profile, settings, session, prompt, context, emit, options = {}) {
  const { signal, usage } = options;
  const base = profile.system(profile.name, context);
  const system = profile.subscriptionNote ? `${base}\n${profile.subscriptionNote}` : base;
  const tools = new Map();
  const running = new Set();

  const onEvent = (event) => {
    switch (event.kind) {
      case 'text':
        emit({ role: 'assistant', text: event.text });
        break;
      case 'tool': {
        const detail = inputDetail(event.input);
        tools.set(event.id, { name: event.name, detail, started: Date.now() });
        running.add(event.id);
        emit({ role: 'tool', id: event.id, text: event.name, detail, status: 'running' });
        profile.trace?.(`assistant (subscription) tool ${event.name} ${inputForTrace(event.input)}`);
        break;
      }
      case 'result': {
        const seen = tools.get(event.id);
        running.delete(event.id);
        emit({
          role: 'tool',
          id: event.id,
          text: seen?.name ?? 'tool',
          ...(seen ? { detail: seen.detail, ms: Date.now() - seen.started } : {}),
          status: event.error ? 'failed' : 'done',
          result: cut(event.content, 600),
        });
        break;
      }
      case 'overlong':
        for (const id of running) {
          const seen = tools.get(id);
          emit({
            role: 'tool', id, text: seen.name, detail: seen.detail, ms: Date.now() - seen.started,
            status: 'failed', result: TOO_LONG,
          });
        }
        running.clear();
        break;
      case 'done':
        if (usage) {
          usage.input += event.usage.input;
          usage.output += event.usage.output;
        }
        break;
      default:
        break;
    }
  };

  const run = { prompt, system, model: settings.model, ...(session ? { resume: session } : {}) };
  const resolved = await runClaudeCode(run, onEvent, signal);
  return { provider: 'subscription', session: resolved };
}
