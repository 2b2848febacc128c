// Live's own key and Scale: the names Live gives the page's scales, and the
// song setting that moves Live to one.
import { callNative } from '../bridge/nativeBridge.js';
import { isObject, str } from '../bridge/read.js';

export const liveScaleNames = Object.freeze({
  major: 'Major',
  minor: 'Minor',
  harmonicMinor: 'Harmonic Minor',
  melodicMinor: 'Melodic Minor',
  dorian: 'Dorian',
  phrygian: 'Phrygian',
  lydian: 'Lydian',
  mixolydian: 'Mixolydian',
  majorPentatonic: 'Major Pentatonic',
  minorPentatonic: 'Minor Pentatonic',
});

export function liveScaleName(scaleId) {
  return Object.hasOwn(liveScaleNames, scaleId) ? liveScaleNames[scaleId] : 'Major';
}

// Live is already in the working key when its scale has the same root and name.
export function liveIsIn(liveScale, state) {
  return isObject(liveScale) && liveScale.root === state.key && liveScale.name === liveScaleName(state.scaleId);
}

// Throws the reason when Live did not take it.
export async function setLiveScale(key, scaleId) {
  const answer = await callNative('tessivaLive', {
    action: 'command', type: 'set_song', params: { root_note: key, scale_name: liveScaleName(scaleId) },
  });
  if (!isObject(answer)) throw new Error('The plug-in did not answer.');
  if (answer.ok !== true) throw new Error(str(answer.error) || 'set_song failed');
  return answer.result;
}
