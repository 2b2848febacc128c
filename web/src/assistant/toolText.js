// The texts made from a tool's input and result, for the model, the chat's
// steps and the trace.

// What the model gets of one tool result, at most.
export const RESULT_LIMIT = 12000;

// Cuts to at most `limit` code units without leaving half a surrogate pair.
export function cut(text, limit) {
  if (text.length <= limit) return text;
  const end = /[\uD800-\uDBFF]/.test(text[limit - 1]) ? limit - 1 : limit;
  return text.slice(0, end);
}

// JSON text of any value; "null" for what has no JSON form.
export function jsonText(value, indent) {
  try {
    const text = JSON.stringify(value, null, indent);
    return text === undefined ? 'null' : text;
  } catch {
    return 'null';
  }
}

export const inputDetail = (input) => cut(jsonText(input ?? {}, 2), 2000);
export const inputForTrace = (input) => cut(jsonText(input ?? {}), 200);

// What a tool call of a reply the provider cut off gets instead of running:
// its input may be half of what the model meant.
export const CUT_OFF = 'Not run: the reply was cut off.';
