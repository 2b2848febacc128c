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
import { makeAutomate } from './arrangement/automate.js';
import { makeAutomateArrangement } from './arrangement/automateArrangement.js';
import { makeBounce } from './arrangement/bounce.js';
import { makeLayOutSections } from './arrangement/sections.js';
import { makeBrowse, makeFindInBrowser, makeLoadFromBrowser } from './browser/browser.js';
import { makeDrumPads } from './devices/drumPads.js';
import { makeEnableInstrument } from './devices/instrument.js';
import { makeEq, makeLoadDevice } from './devices/loading.js';
import { makeDeviceOn, makeGetDeviceParameters, makeSetDeviceParameter } from './devices/parameters.js';
import { makePluginPresets, makeRack, makeSimpler } from './devices/racks.js';
import { makeArrange } from './editing/arrange.js';
import {
  makeAudioToMidi, makeClipSettings, makeClipTools, makeMoveArrangementClip, makeTakeLanes, makeWarpMarkers,
} from './editing/clipEditing.js';
import {
  makeEditDevice, makeEditScene, makeEditTrack, makeNewAudioTrack, makeReturnTracks,
} from './editing/setEditing.js';
import { makeMeters } from './mixer/meters.js';
import { makeMixer } from './mixer/mixer.js';
import { makeSidechain, makeTrackIo } from './mixer/routing.js';
import {
  makeAudioClipFromFile, makeCopyToArrangement, makeDeleteClip, makeDuplicateClip, makeRenameClip,
} from './session/clips.js';
import { makeLocator } from './session/locator.js';
import { makeCaptureMidi, makeFireClip, makeFireScene, makeRecordIntoSlot } from './session/play.js';
import { makeGroove, makeProbe, makeSongActions, makeSongSettings } from './session/song.js';
import { makeTransport } from './session/transport.js';
import { makeSelect, makeShowView, makeUndo } from './session/view.js';
import { makeChainLint } from './chains/chainLint.js';
import { makeChainRecipe } from './chains/chainRecipe.js';
import { makeMixPreset } from './chains/mixPreset.js';
import { makeAddExpression } from './sound/addExpression.js';
import { makeMovement } from './sound/movement.js';
import { makeShapeSound } from './sound/shapeSound.js';
import { makeSoundControls } from './sound/soundControls.js';
import { makeSustainPedal } from './sound/sustainPedal.js';
import { makeWubs } from './sound/wubs.js';
import { LISTENING_TOOL_MAKERS } from './listening/index.js';

export const toolMakers = Object.freeze({
  core: [
    // the set and clips
    makeGetSet, makeGetSelection, makeGetClipNotes, makeAnalyseClip, makeWriteClip, makeEditClip, makeArpFromClip,
    makeOrnamentClip, makeDrumFill, makeDrumBreak, makeChordProgression, makeListProgressions, makeListScales, makeRiser,
    makeSmoothJoin, makeBassLine, makeHats, makeNextBars,
    // session, mixer, devices and browser
    makeFireClip, makeFireScene, makeDeleteClip, makeDuplicateClip, makeRenameClip, makeMixer, makeSetDeviceParameter,
    makeGetDeviceParameters, makeLoadDevice, makeArrange, makeFindInBrowser, makeBrowse, makeLoadFromBrowser,
    makeAudioClipFromFile, makeCopyToArrangement, makeLocator, makeNewAudioTrack, makeSelect, makeShowView, makeUndo,
    makeCaptureMidi, makeEq, makeDeviceOn, makeTransport,
    // editing the set, the arrangement and deeper Live
    makeEditTrack, makeEditScene, makeEditDevice, makeClipSettings, makeClipTools, makeMoveArrangementClip, makeTrackIo,
    makeSidechain, makeSongSettings, makeGroove, makeRack, makePluginPresets, makeAudioToMidi, makeRecordIntoSlot,
    makeAutomate, makeAutomateArrangement, makeLayOutSections, makeDrumPads, makeMeters, makeEnableInstrument,
    makeWarpMarkers, makeTakeLanes, makeReturnTracks, makeSongActions, makeSimpler, makeBounce, makeProbe,
    // sound
    makeSoundControls, makeShapeSound, makeMovement, makeWubs, makeAddExpression, makeSustainPedal,
  ],
  chains: [makeChainRecipe, makeChainLint, makeMixPreset],
  inRange: makeInRange,
  siblings: LISTENING_TOOL_MAKERS,
});
