// What the Assistant's settings form says, and where keys and Claude Code
// are had.
export const settingsTexts = Object.freeze({
  notInList: "Not in this key's list",
  asking: 'Asking for the models on this key…',
  listed: (count) => `${count} ${count === 1 ? 'model' : 'models'} on this key.`,
  noneListed: 'The provider listed no models for this key.',
  couldNotList: (message) => `Couldn't list the models: ${message}`,
  refreshTitle: 'Ask the provider for the models this key can use',
  keptHere: (path) => `Kept on this computer${path ? ` at ${path}` : ''}. Never saved in the Live set.`,
  keyFrom: (product) => ` For now this is ${product}'s key; saving one here makes it this plug-in's own.`,
  anthropicKeys: { url: 'https://console.anthropic.com/settings/keys', text: 'Make a key in the Anthropic Console.' },
  openaiKeys: { url: 'https://platform.openai.com/api-keys', text: 'Make a key on the OpenAI platform.' },
  lookingForClaudeCode: 'Looking for Claude Code…',
  claudeCodeOutside: 'Works inside the plug-in: it runs Claude Code on this computer.',
  claudeCodeReady: (path) =>
    `Uses Claude Code (${path}) as you are signed in to it, with Tessiva's tools. No key is stored here.`,
  claudeCodeNoMcp: (path) =>
    `Found Claude Code (${path}), but it doesn't have Tessiva's MCP server yet: add it with claude mcp add, as in Tessiva's README.`,
  claudeCodeMissing: [
    "Claude Code isn't installed. Install it from",
    'and sign in once with your Claude account (run claude in a terminal).',
  ],
  claudeCodeDownload: 'https://docs.anthropic.com/en/docs/claude-code',
  subscriptionUsage:
    "Counts against your Claude plan's usage. The steps show as usual; what it changes in Live isn't drawn as cards with Undo on this provider.",
  keyUsage: 'Usage is billed to your own account with the provider.',
  newConversation: ' Switching provider starts a new conversation.',
});
