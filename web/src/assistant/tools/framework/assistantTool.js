// The Assistant tool record: {name, description, input_schema, run}, and
// showsTrackIndices for a tool whose result shows the model track indices
// (track identity then counts them as seen).
const NAME = /^[a-z][a-z0-9_]*$/;

export function defineTool({ name, description, input_schema: schema, run, showsTrackIndices = false }) {
  if (typeof name !== 'string' || !NAME.test(name)) throw new Error(`Tool name ${JSON.stringify(name)} is not lower case with underscores`);
  if (typeof description !== 'string' || !description) throw new Error(`Tool ${name} has no description`);
  if (!schema || schema.type !== 'object' || typeof schema.properties !== 'object') throw new Error(`Tool ${name} needs an object input_schema with properties`);
  if (typeof run !== 'function') throw new Error(`Tool ${name} has no run`);
  const input_schema = { type: 'object', properties: schema.properties };
  if (Array.isArray(schema.required) && schema.required.length > 0) input_schema.required = [...schema.required];
  return { name, description, input_schema, run, showsTrackIndices: showsTrackIndices === true };
}

// What the model is shown of a tool.
export function declarationOf(tool) {
  return { name: tool.name, description: tool.description, input_schema: tool.input_schema };
}
