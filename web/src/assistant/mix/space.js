// Free and crowded places of the mix: frequency by position in the stereo field.
import {
  CENTRES, audibleParts, centresIn, frequencyText, holdsEnergy, nameOf, panPosition, peakOf, thirdsOf,
} from './readings.js';
import { roomText } from './referenceTexts.js';

const POSITIONS = [
  { position: 'left', lo: -1.01, hi: -0.2 },
  { position: 'centre', lo: -0.2, hi: 0.2 },
  { position: 'right', lo: 0.2, hi: 1.01 },
];
const SPACE = centresIn(63, 12500);

// Per position, the runs of thirds no part holds and those three or more hold,
// by centre index.
function spaceRuns(readings) {
  const list = audibleParts(readings);
  const peaks = new Map(list.map((reading) => [reading, peakOf(reading)]));
  const runs = { free: [], crowded: [] };
  for (const { position, lo, hi } of POSITIONS) {
    let open = null;
    for (const i of SPACE) {
      const levels = list.map((reading) => thirdsOf(reading).db[i]);
      const loudest = Math.max(...levels.filter((db) => db !== null));
      const count = list.filter((reading, k) => {
        const db = levels[k];
        const pos = panPosition(reading, i);
        return holdsEnergy(db) && db >= peaks.get(reading) - 18 && db >= loudest - 18 && pos >= lo && pos < hi;
      }).length;
      const kind = count === 0 ? 'free' : count >= 3 ? 'crowded' : null;
      if (kind && open?.kind === kind) open.hi = i;
      else if (kind) {
        open = { kind, position, lo: i, hi: i };
        runs[kind].push(open);
      } else open = null;
    }
  }
  return runs;
}

const asRange = ({ position, lo, hi }) => ({ position, from: frequencyText(CENTRES[lo]), to: frequencyText(CENTRES[hi]) });

export function spaceMap(readings) {
  const { free, crowded } = spaceRuns(readings);
  return { free: free.map(asRange), crowded: crowded.map(asRange) };
}

export function roomFor(part, readings) {
  const { db } = thirdsOf(part);
  const held = SPACE.filter((i) => db[i] !== null);
  const loudest = Math.max(...held.map((i) => db[i]));
  const strongest = held.filter((i) => db[i] >= loudest - 6);
  const runs = spaceRuns(readings.filter((reading) => reading !== part && nameOf(reading) !== nameOf(part)));
  const where = (kind, i) => runs[kind].filter((run) => run.lo <= i && i <= run.hi).map((run) => run.position);
  const suggestion = strongest.map((i) => {
    const frequency = frequencyText(CENTRES[i]);
    const free = where('free', i);
    const crowded = where('crowded', i);
    return free.length ? roomText.room(frequency, free, crowded) : roomText.none(frequency, crowded);
  });
  return { part: nameOf(part), strongest: strongest.map((i) => frequencyText(CENTRES[i])), suggestion };
}
