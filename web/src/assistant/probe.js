// Test seam: a script that a test runs in the page before the page's own
// scripts may define window.__tessivaAssistantProbe; it is handed the
// Assistant's engines and the setter that points the providers at fakes on
// this computer. Nothing defines it when the plug-in runs for a producer.
import { claudeCodeStatus, runClaudeCode } from './claudeCode.js';
import { freshHistory } from './history.js';
import { fetchModels, runAssistantTurn } from './lazyEngines.js';
import { modelLabel, modelsFor } from './models.js';
import { setProviderAddressesForTests } from './providerAddresses.js';

if (typeof window !== 'undefined' && typeof window.__tessivaAssistantProbe === 'function') {
  window.__tessivaAssistantProbe({
    runAssistantTurn, freshHistory, fetchModels, modelsFor, modelLabel, claudeCodeStatus, runClaudeCode,
    setProviderAddressesForTests,
  });
}
