// What the Assistant loads when it first needs it: the turn engines and the
// model lists, with the provider SDKs they use.
export { fetchModels } from './fetchModels.js';
export { runAssistantTurn } from './turn.js';
