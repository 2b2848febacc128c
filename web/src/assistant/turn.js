// One turn of the Assistant, on the engine of the provider in the settings.
import { runAnthropicTurn } from './anthropicTurn.js';
import { freshHistory, providerOf } from './history.js';
import { runOpenAITurn } from './openaiTurn.js';
import { runSubscriptionTurn } from './subscriptionTurn.js';

export { freshHistory };

// The earlier history counts only when it is of the same provider and sound
// in shape; it is never translated from another provider's form.
function previousOf(provider, history) {
  if (history?.provider !== provider) return freshHistory(provider);
  if (provider === 'subscription') return typeof history.session === 'string' ? history : freshHistory(provider);
  return Array.isArray(history.messages) ? history : freshHistory(provider);
}

export async function runAssistantTurn(profile, settings, history, prompt, context, emit, options = {}) {
  const provider = providerOf(settings?.provider);
  const previous = previousOf(provider, history);
  if (provider === 'subscription') {
    return runSubscriptionTurn(profile, settings, previous.session, prompt, context, emit, options);
  }
  const run = provider === 'openai' ? runOpenAITurn : runAnthropicTurn;
  const messages = await run(profile, settings, previous.messages, prompt, context, emit, options);
  return { provider, messages };
}
