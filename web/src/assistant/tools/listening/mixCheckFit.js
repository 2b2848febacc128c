// mix_check's result kept whole for the model on a large set: the per-part
// details go first, then the collisions' advice (the issues quote the first
// five's whole), and only then the lowest-ranked issues, counted; every part
// stays named.
import { RESULT_ROOM, fitResult, fitsRoom } from '../shared/fitResult.js';

const VERDICTS = 'tracks is shortened to each part\'s verdicts to fit the reply; the issues and collisions are whole.';
const NAMES = 'tracks names the parts only, to fit the reply; the issues and collisions are whole.';
const COLLISIONS = 'tracks names the parts only, and the collisions are shortened to where, who and the fix (the issues quote the first five whole), to fit the reply.';

function verdictsOf(check) {
  if (check.silent) return { name: check.name, silent: true };
  const verdicts = [check.mud, check.harsh, check.phase, check.lowWidth, check.infrasonic]
    .map((part) => part?.verdict).concat(check.width?.verdicts ?? []).filter((v) => typeof v === 'string');
  return { name: check.name, depth: check.depth?.place ?? null, verdicts };
}

const QUOTED = 5; // the collisions the issues quote whole (mixCheck)

const leftOut = (issues, collisions) => [
  collisions ? `the ${collisions} least severe collisions` : '', issues ? `the ${issues} lowest-ranked issues` : '',
].filter(Boolean).join(' and ');

const FEWER = (issues, collisions) => `tracks names the parts only, the collisions are shortened to where, who and the fix, and ${leftOut(issues, collisions)} are left out, to fit the reply.`;

// The tails of the ranked lists left out, as little as fits: the collisions
// the issues do not quote first, then the issues from the lowest, then the
// quoted collisions.
function rankedTops(r) {
  const kept = { issues: r.issues.length, collisions: r.collisions.length };
  const shaped = () => ({
    ...r, issues: r.issues.slice(0, kept.issues), collisions: r.collisions.slice(0, kept.collisions),
    fitted: FEWER(r.issues.length - kept.issues, r.collisions.length - kept.collisions),
  });
  for (const [key, floor] of [['collisions', QUOTED], ['issues', 0], ['collisions', 0]]) {
    while (kept[key] > floor && !fitsRoom(shaped(), RESULT_ROOM)) kept[key] -= 1;
  }
  return shaped();
}

const shortCollision = ({ from, to, position, who, fix, severity }) => ({ from, to, position, who, fix, severity });

export const fitMixCheck = (result) => fitResult(result, [
  { fold: (r) => ({ ...r, tracks: r.tracks.map(verdictsOf) }), note: VERDICTS },
  { fold: (r) => ({ ...r, tracks: r.tracks.map((t) => t.name) }), note: NAMES },
  { fold: (r) => ({ ...r, collisions: r.collisions.map(shortCollision) }), note: COLLISIONS },
  { fold: rankedTops },
]);
