// node bench/theory.mjs: the cost of rendering progressions and recognising chords.
import { measure, report } from './measure.mjs';
import { chordQualities } from '../src/music/chordQualities.js';
import { xorshift32 } from '../src/music/noteHelpers.js';
import { progressions } from '../src/music/progressions.js';
import { recogniseChord } from '../src/music/recognise.js';
import { renderProgression } from '../src/music/renderProgression.js';
import { scales } from '../src/music/scales.js';

const jobs = [];
for (const p of progressions) for (let key = 0; key < 12; key += 1) jobs.push([p, key, scales[key % 2]]);
let next = 0;
const renderOne = () => {
  const [p, key, scale] = jobs[next];
  next = (next + 1) % jobs.length;
  return renderProgression(p, key, scale);
};
report('renderProgression, one of 43 rows x 12 keys', measure(renderOne));
report('renderProgression, all 43 rows in one key', measure(() => progressions.forEach((p) => renderProgression(p, 0, scales[0]))));

const draw = xorshift32(17);
const chords = Array.from({ length: 1000 }, () => {
  const q = chordQualities[Math.floor(draw() * chordQualities.length)];
  const root = 36 + Math.floor(draw() * 36);
  return q.intervals.map((i) => root + i + (draw() < 0.3 ? 12 : 0));
});
let c = 0;
report('recogniseChord, one chord of 3 to 5 pitches', measure(() => { recogniseChord(chords[c]); c = (c + 1) % chords.length; }));
report('recogniseChord, 1000 chords', measure(() => chords.forEach(recogniseChord)));
