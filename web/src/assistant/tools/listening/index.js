// The thirteen listening tools, in the order the model is shown them.
import { makeDuckCheck } from './duckCheck.js';
import { makeFindSpace } from './findSpace.js';
import { makeMixCheck } from './mixCheckTool.js';
import { makeMixContribution } from './mixContribution.js';
import { makeMixFix } from './mixFix.js';
import { makeMixReview } from './mixReview.js';
import { makeMixTarget } from './mixTarget.js';
import { makePlexariumCapture } from './plexariumCapture.js';
import { makePlexariumKey } from './plexariumKey.js';
import { makePlexariumLive } from './plexariumLive.js';
import { makePlexariumSnapshots } from './plexariumSnapshots.js';
import { makeSongPass } from './songPass.js';
import { makeTryMove } from './tryMove.js';

export const LISTENING_TOOL_MAKERS = Object.freeze([
  makePlexariumLive, makeMixContribution, makeFindSpace, makeDuckCheck, makeMixCheck, makeSongPass, makeTryMove,
  makeMixFix, makeMixReview, makeMixTarget, makePlexariumKey, makePlexariumSnapshots, makePlexariumCapture,
]);
