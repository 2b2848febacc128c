// node bench/assistantRequest.mjs: what an Assistant request carries (system
// prompt and tool declarations), and get_set's compact picture of large sets
// against the cut of a tool result the model is shown, with the time to draw
// it beside the time to serialise Live's raw replies (the baseline).
import { declarationOf } from '../src/assistant/tools/framework/assistantTool.js';
import { assistantProfile } from '../src/assistant/tab/profile.js';
import { SYSTEM_PROMPT } from '../src/assistant/tab/systemPrompt.js';
import { compactPicture } from '../src/assistant/tools/set/setOverview.js';
import { RESULT_LIMIT } from '../src/assistant/toolText.js';

const declarations = JSON.stringify(assistantProfile.tools().map(declarationOf));
console.log(`per request: system prompt ${SYSTEM_PROMPT.length} characters, declarations ${declarations.length} characters of JSON (${assistantProfile.tools().length} tools), together ${SYSTEM_PROMPT.length + declarations.length}`);

// A set as Live's six replies: names as long as producers give them.
function replies(tracks, scenes) {
  const name = (i) => `${['Kick', 'Bass', 'Pad', 'Lead', 'Vox'][i % 5]} ${i} (main, bus A)`;
  return {
    session: { tempo: 124, signature_numerator: 4, signature_denominator: 4, root_note: 9, scale_name: 'Minor', current_song_time: 0 },
    tracks: {
      tracks: Array.from({ length: tracks }, (_, i) => ({
        index: i, name: name(i), type: 'midi', devices: [{ name: 'Wavetable', type: 'instrument', active: true }, { name: 'EQ Eight' }, { name: 'Glue Compressor' }],
      })),
      returns: [{ name: 'A-Reverb', devices: [{ name: 'Reverb' }] }, { name: 'B-Delay', devices: [{ name: 'Echo' }] }],
    },
    clips: { tracks: Array.from({ length: tracks }, (_, i) => ({ index: i, slots: scenes, clips: Array.from({ length: scenes }, (__, s) => ({ index: s, name: `${name(i)} take ${s + 1}`, length: 16 })) })) },
    arrangement: { tracks: Array.from({ length: tracks }, (_, i) => ({ index: i, clips: [{ start: 0, end: 64 }, { start: 64, end: 128 }] })) },
    scenes: { scenes: Array.from({ length: scenes }, (_, s) => ({ index: s, name: `Scene ${s + 1}` })) },
    locators: { locators: [{ name: 'Drop', time: 64 }] },
  };
}

function timePer(run, rounds = 400) {
  run();
  const start = process.hrtime.bigint();
  for (let i = 0; i < rounds; i += 1) run();
  return Number(process.hrtime.bigint() - start) / rounds / 1000;
}

console.log(`get_set's compact picture against the ${RESULT_LIMIT}-character cut`);
for (const [tracks, scenes] of [[12, 8], [40, 8], [120, 8]]) {
  const set = replies(tracks, scenes);
  const picture = compactPicture(set, 4);
  const size = JSON.stringify(picture).length;
  const raw = JSON.stringify(set).length;
  const whole = JSON.stringify(compactPicture(set, 4, Infinity)).length;
  const drawn = timePer(() => compactPicture(set, 4));
  const baseline = timePer(() => JSON.stringify(set));
  const how = picture.note ? (picture.tracks[0].index === undefined ? 'tracks as names' : 'session clips as counts') : 'whole';
  console.log(`  ${tracks} tracks x ${scenes} scenes: raw replies ${raw}, whole picture ${whole}, sent ${size} (${how}), ${picture.tracks.length} of ${tracks} tracks; `
    + `${drawn.toFixed(0)} us to draw vs ${baseline.toFixed(0)} us to serialise the raw replies (x${(drawn / baseline).toFixed(1)})`);
}
