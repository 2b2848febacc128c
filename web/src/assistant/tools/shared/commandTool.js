// Tools that are one Live command: the input mapped onto its params.
import { defineTool } from '../framework/assistantTool.js';

// command(input) → [type, params]; the reply is the tool's result.
export const commandTool = ({ name, description, properties, required = [], command }) => ({ cmd }) => defineTool({
  name,
  description,
  input_schema: { type: 'object', properties, required },
  run: async (input) => {
    const [type, params] = command(input ?? {});
    return cmd(type, params);
  },
});

// The fields of input among keys that are given (any type).
export function givenFields(input, keys) {
  const picked = {};
  for (const key of keys) if (input[key] !== undefined) picked[key] = input[key];
  return picked;
}

// Those of keys whose value is a number.
export function numberFields(input, keys) {
  const picked = {};
  for (const key of keys) if (typeof input[key] === 'number' && Number.isFinite(input[key])) picked[key] = input[key];
  return picked;
}

// The input less some of its fields.
export function without(input, ...keys) {
  const rest = { ...input };
  for (const key of keys) delete rest[key];
  return rest;
}

// An action word as the model may spell it: "Delete " is delete.
export const actionOf = (input) => (typeof input.action === 'string' ? input.action.trim().toLowerCase() : '');
