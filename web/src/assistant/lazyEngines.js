// The Assistant's engines, with the Anthropic SDK, are most of the page's
// code and none of its start: they load when a turn or a model list first
// asks for them, once (a load that failed is tried again at the next ask).
let loading = null;

export function loadEngines() {
  loading ??= import('./engines.js').catch((error) => {
    loading = null;
    throw error;
  });
  return loading;
}

export const runAssistantTurn = async (...args) => (await loadEngines()).runAssistantTurn(...args);
export const fetchModels = async (...args) => (await loadEngines()).fetchModels(...args);
