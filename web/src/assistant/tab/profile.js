// The Assistant's profile for the turn engines: name, prompt, tools, write
// tracking, trace and the note for a turn run through Claude Code.
import { traceLine } from '../../bridge/wrappers.js';
import { assistantTools, finishWrites, startWrites } from '../tools/index.js';
import { runAssistantTurn } from '../lazyEngines.js';
import { assistantSystem } from './systemPrompt.js';

export const SUBSCRIPTION_NOTE = "You are running through Claude Code on the producer's Claude subscription; your tools are the Tessiva MCP server's (mcp__tessiva__...), the same tools by the same names. Nothing you write is drawn as a card here, so say exactly what you wrote and where, and use the undo tool to take a write back.";

export const assistantProfile = Object.freeze({
  name: 'the Tessiva Assistant',
  system: assistantSystem,
  tools: assistantTools,
  around: { start: startWrites, finish: finishWrites },
  trace: traceLine,
  subscriptionNote: SUBSCRIPTION_NOTE,
});

export const runAssistantTab = (settings, history, prompt, context, emit, options) => runAssistantTurn(
  assistantProfile, settings, history, prompt, context, emit, options,
);
