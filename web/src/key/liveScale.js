// Live's own key and Scale as the Key tab uses them: the names and the song
// setting come from the page's Live operations.
import { isObject } from '../bridge/read.js';
import { liveScaleName } from '../music/liveScales.js';

export { liveScaleName, liveScaleNames } from '../music/liveScales.js';
export { setLiveScale } from '../liveOps/writes.js';

// Live is already in the working key when its scale has the same root and name.
export function liveIsIn(liveScale, state) {
  return isObject(liveScale) && liveScale.root === state.key && liveScale.name === liveScaleName(state.scaleId);
}
