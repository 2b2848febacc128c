// The line after the set summary in every turn's context: the working key,
// and what the key detector heard when it has a result.
import { pitchNames } from '../../music/notes.js';
import { scaleById } from '../../music/scales.js';

// working: {key 0-11, scaleId}; detected: {index 0-23, source} or null.
export function contextLine(working, detected) {
  const scale = scaleById(working.scaleId);
  let line = `The Harmony card is set to ${pitchNames[working.key]} ${scale.name.toLowerCase()} (key ${working.key}, scale "${scale.id}")`;
  if (detected) {
    const scaleId = detected.index >= 12 ? 'minor' : 'major';
    line += `; the key detector says ${pitchNames[detected.index % 12]} ${scaleId} (${detected.source})`;
  }
  return `${line}.`;
}
