// Reads one line of Claude Code's stream-json output into the events the
// chat shows. The line is outside text: it is only ever parsed as JSON.
import { isObject, parseOutsideJson } from './outsideJson.js';

const PREFIX = 'mcp__tessiva__';
// One line may carry a long tool result; anything longer is not ours to read.
const MAX_LINE = 4 * 1024 * 1024;

const count = (value) => (Number.isFinite(value) ? value : 0);
const asText = (value) => (value === undefined || value === null ? '' : String(value));

function resultContent(content) {
  if (Array.isArray(content)) return content.map((item) => (typeof item?.text === 'string' ? item.text : '')).join('\n');
  if (content === undefined || content === null) return '';
  return typeof content === 'string' ? content : JSON.stringify(content);
}

// A line past the bound is not read, but it is said: it most likely held the
// result of a tool that would otherwise show as running for ever.
export function parseClaudeCodeLine(line) {
  if (typeof line === 'string' && line.length > MAX_LINE) return [{ kind: 'overlong' }];
  const value = parseOutsideJson(line, { maxChars: MAX_LINE });
  if (!isObject(value)) return [];
  const content = Array.isArray(value.message?.content) ? value.message.content : [];
  switch (value.type) {
    case 'system':
      return value.subtype === 'init' && typeof value.session_id === 'string'
        ? [{ kind: 'session', session: value.session_id }] : [];
    case 'assistant':
      return content.flatMap((item) => {
        if (item?.type === 'text' && typeof item.text === 'string' && item.text.trim() !== '') {
          return [{ kind: 'text', text: item.text.trim() }];
        }
        if (item?.type === 'tool_use') {
          const name = asText(item.name);
          return [{
            kind: 'tool',
            id: asText(item.id),
            name: name.startsWith(PREFIX) ? name.slice(PREFIX.length) : name,
            input: item.input ?? {},
          }];
        }
        return [];
      });
    case 'user':
      return content.filter((item) => item?.type === 'tool_result').map((item) => ({
        kind: 'result',
        id: asText(item.tool_use_id),
        content: resultContent(item.content),
        error: item.is_error === true,
      }));
    case 'result': {
      const usage = isObject(value.usage) ? value.usage : {};
      return [{
        kind: 'done',
        text: typeof value.result === 'string' ? value.result : '',
        error: value.is_error === true,
        usage: {
          input: count(usage.input_tokens) + count(usage.cache_read_input_tokens) + count(usage.cache_creation_input_tokens),
          output: count(usage.output_tokens),
        },
      }];
    }
    default:
      return [];
  }
}
