// A tool's result kept whole within what the model is shown of it (runTool
// cuts a longer text, which leaves the model a broken JSON text): the folds
// are tried in order until the result fits, and the result says in `fitted`
// what was shortened.
import { RESULT_LIMIT } from '../../toolText.js';

// Room left for what the framework adds to a result (track_moved and the like).
export const RESULT_ROOM = RESULT_LIMIT - 600;

export const fitsRoom = (value, limit = RESULT_ROOM) => JSON.stringify(value).length <= limit;

// folds: [{fold(result) → shorter result, note}], each applied on top of the
// ones before it; the last is kept even when it is still over. A fold with
// no note sets `fitted` itself.
export function fitResult(result, folds, limit = RESULT_ROOM) {
  if (fitsRoom(result, limit)) return result;
  let shorter = result;
  for (const { fold, note } of folds) {
    shorter = note === undefined ? fold(shorter) : { ...fold(shorter), fitted: note };
    if (fitsRoom(shorter, limit)) break;
  }
  return shorter;
}
