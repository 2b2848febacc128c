// Every tool maker, by family. A maker is (context {cmd, clock}) → tool
// (defineTool); the declared order comes from framework/toolNames.js, so a
// new tool is one import and one entry here. Tools live in folders by
// family: clips, session, devices, arrangement, sound, chains, listening.
import { makeInRange } from './clips/inRange.js';
import { LISTENING_TOOL_MAKERS } from './listening/index.js';

export const toolMakers = Object.freeze({
  core: [],
  chains: [],
  inRange: makeInRange,
  siblings: LISTENING_TOOL_MAKERS,
});
