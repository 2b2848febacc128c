// JSON that comes from outside (a provider's reply, a line Claude Code
// printed) is bounded in size and nesting before it is parsed.
export const MAX_CHARS = 8 * 1024 * 1024;
export const MAX_DEPTH = 200;

function nestingWithin(text, maxDepth) {
  let depth = 0;
  let inString = false;
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i += 1; // backslash: the next character is escaped
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) {
      inString = true;
    } else if (c === 0x7b || c === 0x5b) {
      depth += 1;
      if (depth > maxDepth) return false;
    } else if (c === 0x7d || c === 0x5d) {
      depth -= 1;
    }
  }
  return true;
}

// The parsed value, or undefined when the text is not JSON or too big or deep.
export function parseOutsideJson(text, { maxChars = MAX_CHARS, maxDepth = MAX_DEPTH } = {}) {
  if (typeof text !== 'string' || text.length > maxChars || !nestingWithin(text, maxDepth)) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

export const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
