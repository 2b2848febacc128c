// The tool list of one turn, assembled anew in the order the model is shown.
import { CHAIN_TOOL_NAMES, CORE_TOOL_NAMES } from './toolNames.js';
import { withTrackNames } from './trackNames.js';

// The tools of makers, in the order of names; a name outside it, or twice, is a fault.
function ordered(makers, context, names, what) {
  const tools = makers.map((make) => make(context));
  const seen = new Set();
  for (const tool of tools) {
    if (!names.includes(tool.name)) throw new Error(`${tool.name} is not one of the ${what} tool names`);
    if (seen.has(tool.name)) throw new Error(`${tool.name} is registered twice`);
    seen.add(tool.name);
  }
  return tools.sort((a, b) => names.indexOf(a.name) - names.indexOf(b.name));
}

// context: {cmd, clock, store?}, what every tool maker receives; identity: the page's
// track identity; makers: {core, chains, inRange, siblings}.
export function assembleTools(context, identity, makers) {
  const core = ordered(makers.core ?? [], context, CORE_TOOL_NAMES, 'core');
  // the chain tools run core tools themselves, unwrapped: they pass their own indices
  const unwrapped = [...core, ...ordered(makers.chains ?? [], { ...context, core }, CHAIN_TOOL_NAMES, 'chain')];
  const withRange = makers.inRange ? [...unwrapped, makers.inRange(context, unwrapped)] : unwrapped;
  const named = withRange.map((tool) => withTrackNames(tool, context.cmd));
  const siblings = (makers.siblings ?? []).map((make) => make(context));
  return identity.wrap([...named, ...siblings]);
}
