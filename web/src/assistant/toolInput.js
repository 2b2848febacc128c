// What a model sent as a tool's input, checked before the tool sees it: an
// object, within the bounds every outside value keeps, holding each field
// the tool's input_schema requires. The answer is one sentence for the model.
import { isObject, MAX_CHARS, MAX_DEPTH } from './outsideJson.js';

// True when value nests at most maxDepth levels and its texts and keys stay
// within maxChars. Walked without recursion, so no depth can overflow it.
export function withinBounds(value, { maxDepth = MAX_DEPTH, maxChars = MAX_CHARS } = {}) {
  const stack = [[value, 1]];
  let chars = 0;
  while (stack.length > 0) {
    const [item, depth] = stack.pop();
    if (typeof item === 'string') chars += item.length;
    if (item === null || typeof item !== 'object') continue;
    if (depth > maxDepth) return false;
    for (const [key, child] of Object.entries(item)) {
      chars += key.length;
      stack.push([child, depth + 1]);
    }
    if (chars > maxChars) return false;
  }
  return chars <= maxChars;
}

// The sentence that refuses input for tool, or '' when it may run.
export function inputProblem(tool, input) {
  if (!isObject(input)) return 'Not run: the input must be a JSON object.';
  if (!withinBounds(input)) return `Not run: the input is nested deeper than ${MAX_DEPTH} levels or larger than 8 MB.`;
  const required = Array.isArray(tool?.input_schema?.required) ? tool.input_schema.required : [];
  const missing = required.filter((field) => typeof field === 'string' && !Object.hasOwn(input, field));
  if (missing.length > 0) return `Not run: the input lacks ${missing.map((field) => `"${field}"`).join(', ')}, which this tool needs.`;
  return '';
}
