// Names the chord or key that a set of pitches most likely is.
import { chordName, chordQualities, chordTones } from './chordQualities.js';
import { pitchClass } from './notes.js';
import { scaleById } from './scales.js';

// Every root and quality as a 12-bit set of pitch classes, in search order.
const CANDIDATES = [];
for (let root = 0; root < 12; root += 1) {
  for (const q of chordQualities) {
    let mask = 0;
    for (const i of q.intervals) mask |= 1 << pitchClass(root + i);
    CANDIDATES.push({ root, quality: q.id, mask, size: bitCount(mask) });
  }
}

function bitCount(mask) {
  let n = 0;
  for (let m = mask; m; m &= m - 1) n += 1;
  return n;
}

// The answer depends only on the set of pitch classes and the lowest one, so at
// most 4096 x 12 answers are ever worked out; each is kept once found.
const known = new Map();

function bestChord(present, lowest) {
  const size = bitCount(present);
  let best = null;
  let bestScore = -Infinity;
  for (const candidate of CANDIDATES) {
    const found = bitCount(present & candidate.mask);
    const score = 2 * found - (size - found) - 1.5 * (candidate.size - found)
      + ((present >> candidate.root) & 1 ? 0.5 : 0) + (lowest === candidate.root ? 1 : 0);
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return bestScore < 3 ? null : best;
}

export function recogniseChord(pitches) {
  let present = 0;
  let lowestPitch = Infinity;
  for (const p of pitches) {
    present |= 1 << pitchClass(p);
    if (p < lowestPitch) lowestPitch = p;
  }
  if (bitCount(present) < 2) return null;
  const key = present * 12 + pitchClass(lowestPitch);
  let best = known.get(key);
  if (best === undefined) {
    best = bestChord(present, pitchClass(lowestPitch));
    known.set(key, best);
  }
  if (!best) return null;
  return { root: best.root, quality: best.quality, degree: 0, roman: '', name: chordName(best.root, best.quality), tones: chordTones(best.root, best.quality) };
}

const KEY_SCALES = [scaleById('major'), scaleById('minor')];

export function recogniseKey(pitches) {
  const classes = pitches.map(pitchClass);
  let best = { key: 0, scale: KEY_SCALES[0] };
  let bestScore = -1;
  for (const scale of KEY_SCALES) {
    for (let key = 0; key < 12; key += 1) {
      const inScale = new Set(scale.steps.map((s) => pitchClass(key + s)));
      let score = classes.length > 0 && classes[0] === key ? 1 : 0;
      for (const pc of classes) score += inScale.has(pc) ? 1 : -1.5;
      if (score > bestScore) {
        bestScore = score;
        best = { key, scale };
      }
    }
  }
  return best;
}
