// Every tool maker, by family. A maker is (context {cmd, clock}) → tool
// (defineTool); the declared order comes from framework/toolNames.js, so a
// new tool is one import and one entry here. Tools live in folders by
// family: clips, session, devices, arrangement, sound, chains, listening.
import { makeArpFromClip } from './clips/arpFromClip.js';
import { makeBassLine } from './clips/bassLine.js';
import { makeChordProgression, makeListProgressions, makeListScales } from './clips/chordTools.js';
import { makeDrumBreak, makeDrumFill, makeHats } from './clips/drumTools.js';
import { makeEditClip } from './clips/editClip.js';
import { makeInRange } from './clips/inRange.js';
import { makeRiser, makeSmoothJoin } from './clips/movesTools.js';
import { makeNextBars } from './clips/nextBars.js';
import { makeOrnamentClip } from './clips/ornamentClip.js';
import { makeAnalyseClip, makeGetClipNotes } from './clips/readClips.js';
import { makeWriteClip } from './clips/writeClip.js';
import { makeGetSelection } from './set/getSelection.js';
import { makeGetSet } from './set/getSet.js';

export const toolMakers = Object.freeze({
  core: [
    makeGetSet, makeGetSelection, makeGetClipNotes, makeAnalyseClip, makeWriteClip, makeEditClip, makeArpFromClip,
    makeOrnamentClip, makeDrumFill, makeDrumBreak, makeChordProgression, makeListProgressions, makeListScales, makeRiser,
    makeSmoothJoin, makeBassLine, makeHats, makeNextBars,
  ],
  chains: [],
  inRange: makeInRange,
  siblings: [],
});
