// Every tool maker, by family. A maker is (context {cmd, clock}) → tool
// (defineTool); the declared order comes from framework/toolNames.js, so a
// new tool is one import and one entry here. Tools live in folders by
// family: clips, session, devices, arrangement, sound, chains, listening.
import { makeInRange } from './clips/inRange.js';
import { makeAddExpression } from './sound/addExpression.js';
import { makeMovement } from './sound/movement.js';
import { makeShapeSound } from './sound/shapeSound.js';
import { makeSoundControls } from './sound/soundControls.js';
import { makeSustainPedal } from './sound/sustainPedal.js';
import { makeWubs } from './sound/wubs.js';

export const toolMakers = Object.freeze({
  core: [makeAddExpression, makeSustainPedal, makeSoundControls, makeShapeSound, makeMovement, makeWubs],
  chains: [],
  inRange: makeInRange,
  siblings: [],
});
