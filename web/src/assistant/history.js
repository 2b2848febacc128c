// A conversation's history in its provider's form, apart from the engines
// that run turns, so the chat can start one without loading them.
export const providerOf = (id) => (id === 'openai' || id === 'subscription' ? id : 'anthropic');

export function freshHistory(provider) {
  const id = providerOf(provider);
  return id === 'subscription' ? { provider: id, session: '' } : { provider: id, messages: [] };
}
