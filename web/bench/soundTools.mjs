// node bench/soundTools.mjs: what the sound tools cost. laneOf at its caps
// (time and points), roleIndex over 1,000 names for the 20 roles against a
// baseline that compiles its patterns per name, Live commands per
// synthControls call, the largest envelope request a movement call sends
// against the script's 1 MiB request limit, and the tools' declarations.
import { declarationOf } from '../src/assistant/tools/framework/assistantTool.js';
import { makeAssistantCommand } from '../src/assistant/tools/framework/assistantCommand.js';
import { laneOf } from '../src/assistant/tools/sound/lanes.js';
import { makeAddExpression } from '../src/assistant/tools/sound/addExpression.js';
import { makeMovement } from '../src/assistant/tools/sound/movement.js';
import { RECIPE_NAMES } from '../src/assistant/tools/sound/recipes.js';
import { ROLES, ROLE_PATTERNS, roleIndex } from '../src/assistant/tools/sound/roles.js';
import { makeShapeSound } from '../src/assistant/tools/sound/shapeSound.js';
import { makeSoundControls } from '../src/assistant/tools/sound/soundControls.js';
import { makeSustainPedal } from '../src/assistant/tools/sound/sustainPedal.js';
import { synthControls } from '../src/assistant/tools/sound/synthControls.js';
import { makeWubs } from '../src/assistant/tools/sound/wubs.js';
import { fakeClock } from '../tests/fakes/liveKit/fakeClock.js';
import { commandRecorder } from '../tests/fakes/liveKit/recorder.js';
import { measure, report } from './measure.mjs';

const REQUEST_LIMIT = 1024 * 1024;

console.log('laneOf at its caps: rate 1/64 note (0.0625 beat) over 64 bars');
for (const wave of ['sine', 'saw_up', 'square', 'random', 'steps', 'smooth_random']) {
  const lane = { target: 'cutoff', wave, rate: 0.0625, depth: 0.5, steps: [1, 0, 0.5] };
  const points = laneOf(lane, 0.5, 0, 256).length;
  report(`  ${wave} (${points} points)`, measure(() => laneOf(lane, 0.5, 0, 256), { minMs: 200, warmup: 3 }));
}

// 1,000 names in the shapes plug-ins use.
const WORDS = ['Filter', 'LFO', 'Osc', 'Env', 'Amp', 'Macro', 'Wave', 'Unison', 'Noise', 'FX', 'Mod', 'Pitch'];
const KINDS = ['Cutoff', 'Res', 'Rate', 'Amount', 'Attack', 'Release', 'Pos', 'Detune', 'Level', 'Mix', 'Drive', 'Fine'];
const names = Array.from({ length: 1000 }, (_, i) => `${WORDS[i % WORDS.length]} ${1 + (i % 4)} ${KINDS[(i * 7) % KINDS.length]}`);
const everyRole = () => ROLES.map((role) => roleIndex(names, role));
const sources = Object.fromEntries(ROLES.map((role) => [role, ROLE_PATTERNS[role].map((r) => [r.pattern.source, r.score])]));
// The same best-score search, its patterns compiled anew for every name.
const compilingEachTime = () => ROLES.map((role) => {
  let found = -1;
  let top = 0;
  names.forEach((name, at) => {
    let best = 0;
    for (const [source, score] of sources[role]) if (score > best && new RegExp(source, 'i').test(name)) best = score;
    if (best > top) { top = best; found = at; }
  });
  return found;
});
const once = measure(everyRole, { minMs: 300, warmup: 3 });
const each = measure(compilingEachTime, { minMs: 300, warmup: 3 });
console.log('\nroleIndex, 20 roles over 1,000 names');
report('  patterns compiled once', once);
report('  baseline: compiled for every name', each, each, 'of the baseline');
report('  patterns compiled once, against the baseline', once, each, 'of the baseline');

// A synth with a filter, an effect after it and a Utility; and one without a filter.
function liveOf(devices, params) {
  const chain = [...devices];
  return commandRecorder({
    get_tracks: () => ({ tracks: [{ index: 0, name: 'Bass', volume: 0.85, pan: 0, devices: chain }] }),
    get_routing: { tracks: [{ index: 0, sends: [{ value: 0.2 }, { value: 0 }] }] },
    get_device_parameters: (p) => ({ parameters: params[chain[p.device_index].name] }),
    load_device: (p) => {
      chain.splice(p.before_device_index ?? chain.length, 0, { name: 'Auto Filter', class_name: 'AutoFilter', type: 'audio_effect' });
      return { device_index: p.before_device_index ?? chain.length - 1, devices: chain };
    },
    set_device_parameter: (p) => ({ value: p.value }),
  });
}
const param = (index, name, value = 0.5) => ({ index, name, value, min: 0, max: 1, quantized: false });
const PARAMS = {
  Synth: [param(0, 'Device On', 1), param(1, 'Filter Cutoff'), param(2, 'Filter Res'), param(3, 'WT Pos')],
  'Plain Sub': [param(0, 'Device On', 1), param(1, 'Glide')],
  Saturator: [param(0, 'Device On', 1), param(1, 'Drive')],
  Utility: [param(0, 'Device On', 1), param(1, 'Gain')],
  'Auto Filter': [param(0, 'Device On', 1), param(1, 'Frequency'), param(2, 'Resonance')],
};
const utility = { name: 'Utility', class_name: 'StereoGain', type: 'audio_effect' };
async function countControls(instrument, targets) {
  const recorder = liveOf([{ name: instrument, class_name: 'PluginDevice', type: 'instrument' }, { name: 'Saturator', class_name: 'Saturator', type: 'audio_effect' }, utility], PARAMS);
  const controls = await synthControls(makeAssistantCommand(recorder.send), 0);
  for (const target of targets) await controls.resolve(target);
  return recorder.types();
}
console.log('\nsynthControls, Live commands per call');
for (const [label, instrument, targets] of [
  ['four targets on a synth with a filter', 'Synth', ['cutoff', 'resonance', 'wavetable', 'drive']],
  ['the same on a synth without one (Auto Filter loaded)', 'Plain Sub', ['cutoff', 'resonance', 'wavetable', 'drive']],
  ['mixer targets only', 'Synth', ['volume', 'pan', 'send_a']],
]) {
  const types = await countControls(instrument, targets);
  console.log(`  ${label.padEnd(54)} ${String(types.length).padStart(3)}  (${types.join(', ')})`);
}

// The envelope requests of movement calls on a 64-bar session clip and
// over a 64-bar arrangement range, as the wire carries them.
function movementLive(sent) {
  return commandRecorder({
    get_session_info: { signature_numerator: 4, signature_denominator: 4, tempo: 128 },
    get_tracks: () => ({ tracks: [{ index: 0, name: 'Bass', volume: 0.85, pan: 0, devices: [{ name: 'Synth', class_name: 'PluginDevice', type: 'instrument' }, { name: 'Saturator', class_name: 'Saturator', type: 'audio_effect' }] }] }),
    get_routing: { tracks: [{ index: 0, sends: [{ value: 0.2 }] }] },
    get_device_parameters: (p) => ({ parameters: PARAMS[p.device_index === 0 ? 'Synth' : 'Saturator'] }),
    get_clip_notes: { clip: 'Long', length: 256, notes: Array.from({ length: 512 }, (_, i) => ({ pitch: 36, start: i / 2, duration: 0.25, velocity: 100 })) },
    get_arrangement_clips: { tracks: [{ clips: [] }] },
    set_clip_envelope: (p) => { sent.push(JSON.stringify({ type: 'set_clip_envelope', params: p }).length); return { written: [] }; },
    start_automation_pass: (p) => { sent.push(JSON.stringify({ type: 'start_automation_pass', params: p }).length); return { seconds: 0 }; },
    get_automation_pass: { state: 'done' },
  });
}
async function largest(input) {
  const sent = [];
  const tool = makeMovement({ cmd: makeAssistantCommand(movementLive(sent).send), clock: fakeClock() });
  await tool.run(input).catch((error) => sent.push(error.message));
  return sent;
}
const kib = (sent) => {
  if (typeof sent.at(-1) === 'string') return `refused: ${sent.at(-1).slice(0, 60)}…`;
  const bytes = Math.max(...sent);
  return `${(bytes / 1024).toFixed(1).padStart(7)} KiB  ${((bytes / REQUEST_LIMIT) * 100).toFixed(1).padStart(5)} % of 1 MiB, ${sent.length} request${sent.length === 1 ? '' : 's'}`;
};
console.log('\nmovement, the largest envelope request (64 bars)');
const session = { where: { track_index: 0, clip_index: 0 } };
let worstRecipe = { name: '', sent: [0] };
for (const recipe of RECIPE_NAMES) {
  const sent = await largest({ ...session, recipe });
  if (Math.max(...sent) > Math.max(...worstRecipe.sent)) worstRecipe = { name: recipe, sent };
}
console.log(`  the largest recipe (${worstRecipe.name})`.padEnd(58), kib(worstRecipe.sent));
const capped = ['cutoff', 'resonance', 'wavetable', 'drive'].map((target) => ({ target, wave: 'square', rate: 0.0625 }));
console.log('  four square lanes at 1/64 note, session clip'.padEnd(58), kib(await largest({ ...session, lanes: capped })));
console.log('  the same, arrangement pass'.padEnd(58), kib(await largest({ track_index: 0, start: 0, end: 256, lanes: capped })));
const six = [...capped, { target: 'volume', wave: 'square', rate: 0.0625 }, { target: 'pan', wave: 'square', rate: 0.0625 }];
console.log('  six square lanes at 1/64 note, session clip'.padEnd(58), kib(await largest({ ...session, lanes: six })));
console.log('  the same, arrangement pass'.padEnd(58), kib(await largest({ track_index: 0, start: 0, end: 256, lanes: six })));

const tools = [makeAddExpression, makeSustainPedal, makeSoundControls, makeShapeSound, makeMovement, makeWubs].map((make) => make({ cmd: async () => ({}), clock: fakeClock() }));
console.log('\nDeclarations of the six sound tools');
let total = 0;
for (const tool of tools) {
  const size = JSON.stringify(declarationOf(tool)).length;
  total += size;
  console.log(`  ${tool.name.padEnd(20)} ${String(size).padStart(6)} characters`);
}
console.log(`  ${'all six'.padEnd(20)} ${String(total).padStart(6)} characters`);
