// The readable copy of a chat kept beside the set.
import { cut } from '../assistant/toolText.js';
import { nextLine } from './nextLine.js';

function linesOf(name, message) {
  if (message.role === 'user') return [`**You:** ${message.text}`, ''];
  if (message.role === 'assistant') return [`**${name}:** ${nextLine(message.text).body}`, ''];
  const failed = message.status === 'failed';
  const why = failed && message.result ? `: ${cut(String(message.result), 160)}` : '';
  return [`- ${failed ? '✗' : '✓'} ${message.text}${why}`];
}

export function chatToMarkdown(name, setName, messages) {
  const lines = [`# ${name}: ${setName}`, ''];
  for (const message of messages) lines.push(...linesOf(name, message));
  return `${lines.join('\n').replace(/\n+$/, '')}\n`;
}
