// Test seam: a script that a test runs in the page before the page's own
// scripts may define window.__tessivaAssistantProbe; it is handed the
// Assistant's engines, the setter that points the providers at fakes on
// this computer, the project files as the chat uses them, and the page's
// Assistant tools (over Live and the sibling analyser's files). Nothing
// defines it when the plug-in runs for a producer.
import { claudeCodeStatus, runClaudeCode } from './claudeCode.js';
import { freshHistory } from './history.js';
import { fetchModels, runAssistantTurn } from './lazyEngines.js';
import { modelLabel, modelsFor } from './models.js';
import { setProviderAddressesForTests } from './providerAddresses.js';
import { locateProject, projectNotesContext, readProjectFile, writeProjectFile } from '../project/projectLocation.js';
import { assistantTools, finishWrites, startWrites } from './tools/index.js';

if (typeof window !== 'undefined' && typeof window.__tessivaAssistantProbe === 'function') {
  window.__tessivaAssistantProbe({
    runAssistantTurn, freshHistory, fetchModels, modelsFor, modelLabel, claudeCodeStatus, runClaudeCode,
    setProviderAddressesForTests, locateProject, projectNotesContext, readProjectFile, writeProjectFile,
    assistantTools, startWrites, finishWrites,
  });
}
