// The stored form of a chat: reading it back from outside, and keeping its
// JSON under the length the plug-in state is given.
import { isObject, parseOutsideJson } from '../assistant/outsideJson.js';

export const CHAT_LIMIT = 1_500_000;
const MAX_PASSES = 40;
const INTERRUPTED = 'Interrupted: the window was closed.';
const ROLES = new Set(['user', 'assistant', 'tool']);

// A Claude Code session id as the runner passes one on: a shared set's chat
// could otherwise carry an option of Claude Code's command line.
const SESSION_ID = /^(?:[A-Za-z0-9_.:][A-Za-z0-9_.:-]{0,199})?$/;

function historyOf(history) {
  if (history.provider !== 'subscription' || (typeof history.session === 'string' && SESSION_ID.test(history.session))) return history;
  return { provider: 'subscription', session: '' };
}

const isMessage = (message) => isObject(message) && ROLES.has(message.role) && typeof message.text === 'string';

// A SavedChat, or undefined for a text of another shape or version. A step
// saved while it ran was cut off by the window closing.
export function readSavedChat(text) {
  const saved = parseOutsideJson(text);
  if (!isObject(saved) || saved.v !== 1 || !Array.isArray(saved.messages) || !isObject(saved.history)) return undefined;
  const messages = saved.messages.filter(isMessage).map((message) => (
    message.role === 'tool' && message.status === 'running'
      ? { ...message, status: 'failed', result: INTERRUPTED }
      : message));
  return {
    v: 1,
    messages,
    history: historyOf(saved.history),
    cards: isObject(saved.cards) ? saved.cards : {},
    cardNotes: isObject(saved.cardNotes) ? saved.cardNotes : {},
  };
}

// A producer's prompt, as opposed to a turn's tool results sent as the user.
const isPrompt = (message) => message?.role === 'user' && typeof message.content === 'string';

function trimHistory(history) {
  if (!Array.isArray(history?.messages)) return history;
  const from = Math.floor(history.messages.length / 5);
  const start = history.messages.findIndex((message, i) => i >= from && i > 0 && isPrompt(message));
  return { ...history, messages: start < 0 ? [] : history.messages.slice(start) };
}

// The chat's JSON, its oldest fifth dropped pass by pass while it is too long.
export function trimChat(savedChat) {
  let chat = savedChat;
  let text = JSON.stringify(chat);
  for (let pass = 0; pass < MAX_PASSES && text.length > CHAT_LIMIT; pass += 1) {
    const count = chat.messages.length;
    chat = {
      ...chat,
      messages: chat.messages.slice(Math.max(1, Math.floor(count / 5))),
      history: trimHistory(chat.history),
    };
    text = JSON.stringify(chat);
  }
  return text;
}
