// movement: layered modulation drawn as automation. A session clip gets the
// lanes as looping clip envelopes; an arrangement range is recorded in one
// automation pass.
import { isObject, list } from '../../../bridge/read.js';
import { clamp } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { readClip } from '../shared/clipIo.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { isArrangementPlace, placeOrSelection, placeParams } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { beatsPerBarOfLive } from '../shared/signature.js';
import { waitForPass } from '../shared/waitForPass.js';
import { WAVES, laneOf, tooFastToRecord } from './lanes.js';
import { round } from './points.js';
import { rateBeats } from './rates.js';
import { RECIPE_NAMES, RECIPES, recipeLanes } from './recipes.js';
import { configureAdvice, envelopeSpec, resolveOnce } from './resolving.js';
import { REQUEST_BUDGET, requestSize, writeEnvelopes } from './requests.js';
import { synthControls } from './synthControls.js';

const RECIPE_LIST = RECIPE_NAMES.join(', ');
const TOO_FAST = ' cycle faster than a recorded pass can draw (it moves a control about every 60 ms): what landed is a rough outline. For that speed, write the movement into a session clip (it loops there exactly), or set the synth\'s own LFO (lfo_rate, lfo_amount with shape_sound).';
const tooDense = (size) => `These lanes hold too many points to record in one pass (${Math.round(size / 1024)} KiB; Live's script takes 1024 KiB a request): use a slower rate, fewer lanes or a shorter range.`;
const NO_CONTROLS_HOW = 'In Live, Configure the plug-in and move the controls you want, or give exact parameter names.';
const MOVEMENT_HOW = (synth) => `${synth} shows Live only some of its controls. In Live, click the plug-in's Configure button (in its device title bar), move each of these in ${synth}'s window, then click Configure again; save the template as a new version so every song has them.`;

const DESCRIPTION = 'Layered modulation drawn as automation: each lane orbits a control (a role such as cutoff or wavetable, an exact parameter name, or volume, pan, send_a...) '
  + 'with a wave at a rate (beats or a note value such as "1/8d" or "2 bars") that may speed up (rate_to) and a depth that may grow (depth_to). '
  + `Recipes: ${RECIPE_NAMES.map((name) => `${name} (${RECIPES[name].about})`).join('; ')}. `
  + 'A session clip (where, else the clip selected in Live) gets looping clip envelopes; track_index with start and end (beats) records an arrangement range in one automation pass.';

const laneSchema = {
  type: 'object',
  properties: {
    target: { type: 'string' },
    wave: { type: 'string', enum: [...WAVES] },
    rate: { type: ['number', 'string'], description: 'beats per cycle, or a note value ("1/8", "1/4d", "2 bars")' },
    rate_to: { type: ['number', 'string'] },
    depth: { type: 'number', description: '0..1; at 1, half the range either side' },
    depth_to: { type: 'number' },
    phase: { type: 'number', description: 'cycles' },
    steps: { type: 'array', items: { type: 'number' } },
    decay: { type: 'number', description: 'beats (envelope)' },
    unipolar: { type: 'boolean' },
    to: { type: 'number', description: '0..1, where a ramp ends' },
  },
  required: ['target'],
};

const scaledDepth = (x, amount) => (typeof x === 'number' ? clamp(x, 0, 1) * amount / 0.6 : undefined);

// The model's lane, in beats and with its depth scaled by the amount.
function givenLane(entry, bar, s, amount) {
  const base = rateBeats(entry.rate, bar, 1);
  const lane = { ...entry, target: textOr(entry.target), wave: textOr(entry.wave, 'sine') };
  lane.rate = base * s;
  lane.rate_to = rateBeats(entry.rate_to, bar, base) * s;
  lane.depth = scaledDepth(numberOr(entry.depth, 0.5), amount);
  lane.depth_to = scaledDepth(entry.depth_to, amount);
  if (Array.isArray(entry.steps)) lane.steps = entry.steps.map((v) => clamp(numberOr(v, 0), 0, 1));
  if (typeof entry.to === 'number') lane.to = clamp(entry.to, 0, 1);
  return lane;
}

// The range in beats and the notes timed from its start.
async function rangeOf(cmd, place, input, bar) {
  if (!isArrangementPlace(place)) {
    let clip = { notes: [], length: 0 };
    try {
      clip = await readClip(cmd, place);
    } catch {
      clip = { notes: [], length: 0 };
    }
    return { start: 0, end: clip.length > 0 ? clip.length : 4, notes: clip.notes };
  }
  const clips = list(list((await cmd('get_arrangement_clips', { track_index: place.track }))?.tracks)[0]?.clips);
  const start = numberOr(input.start, place.start);
  const own = clips.find((c) => Math.abs(numberOr(c.start, -1) - place.start) < 0.001);
  const end = numberOr(input.end, own ? numberOr(own.end, start + 4 * bar) : start + 4 * bar);
  const notes = [];
  for (const clip of clips) {
    if (clip.is_midi !== true || !(clip.start < end && clip.end > start)) continue;
    let read;
    try {
      read = await cmd('get_arrangement_clip_notes', { track_index: place.track, start: clip.start });
    } catch {
      continue;
    }
    for (const note of list(read?.notes)) {
      const at = clip.start + numberOr(note.start, 0) - start;
      if (at >= 0 && at < end - start) notes.push({ ...note, start: at });
    }
  }
  return { start, end, notes };
}

export const makeMovement = ({ cmd, clock }) => defineTool({
  name: 'movement',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      track_index: { type: 'integer' },
      start: { type: 'number', description: 'arrangement range start, beats' },
      end: { type: 'number', description: 'arrangement range end, beats' },
      device_index: { type: 'integer' },
      recipe: { type: 'string', enum: [...RECIPE_NAMES] },
      lanes: { type: 'array', items: laneSchema },
      amount: { type: 'number', description: '0..1 (0.6)' },
      time_scale: { type: 'number', description: 'speed factor of the recipe rates (1; 2 is half as fast)' },
      seed: { type: 'integer' },
      preroll: { type: 'number', description: 'beats played before an arrangement pass' },
      fallback: { type: 'boolean', description: 'load an Auto Filter for a synth that shows no filter (true)' },
    },
  },
  run: async (input) => {
    const amount = clamp(numberOr(input.amount, 0.6), 0, 1);
    const s = Math.max(0.125, numberOr(input.time_scale, 1));
    const seed = numberOr(input.seed, 7);
    const ranged = typeof input.track_index === 'number' && typeof input.start === 'number' && typeof input.end === 'number' && !isObject(input.where);
    const place = ranged ? { track: input.track_index, start: input.start } : await placeOrSelection(cmd, input);
    const info = await cmd('get_session_info', {});
    const bar = beatsPerBarOfLive(info);

    const lanes = [];
    const recipe = textOr(input.recipe);
    if (recipe) {
      const fromRecipe = recipeLanes(recipe, s, amount, seed);
      if (!fromRecipe) throw new Error(`No recipe ${recipe} (recipes: ${RECIPE_LIST})`);
      lanes.push(...fromRecipe);
    }
    for (const entry of list(input.lanes)) if (isObject(entry)) lanes.push(givenLane(entry, bar, s, amount));
    if (lanes.length === 0) throw new Error(`Give a recipe (${RECIPE_LIST}) or lanes`);

    const range = await rangeOf(cmd, place, input, bar);
    if (range.end - range.start < 0.5) throw new Error('The range is too short to move');

    const controls = await synthControls(cmd, place.track, numberOr(input.device_index, undefined), input.fallback !== false);
    const resolved = await resolveOnce(controls, lanes.map((lane) => lane.target));
    const drawn = [];
    resolved.controls.forEach((control, k) => {
      if (!control) return;
      const lane = lanes[k];
      const points = laneOf(lane, control.centre, range.start, range.end, range.notes, seed + k)
        .map((p) => ({ time: p.time, value: round(control.raw(p.value), 5) }));
      drawn.push({ lane, control, points });
    });
    const { skipped } = resolved;
    const advice = skipped.length > 0 && controls.setup ? configureAdvice(controls.setup, MOVEMENT_HOW(controls.setup.synth)) : null;
    if (drawn.length === 0) {
      const some = (await controls.names()).slice(0, 30).join(', ') || 'none';
      const how = advice ? `${advice.how} Add: ${advice.add.join(', ')}.` : NO_CONTROLS_HOW;
      const who = textOr(controls.instrument?.name) || 'The track';
      throw new Error(`${who} shows Live none of ${lanes.map((l) => l.target).join(', ')} (some of its controls: ${some}). ${how}`);
    }

    const result = {
      track: textOr(controls.track.name),
      device: textOr(controls.instrument?.name),
      recipe: recipe || null,
      lanes: drawn.map(({ lane, control, points }) => ({
        target: lane.target,
        parameter: control.label,
        wave: lane.wave,
        rate_beats: lane.rate,
        rate_to_beats: lane.rate_to,
        depth: lane.depth,
        depth_to: lane.depth_to,
        around: round(control.centre, 2),
        points: points.length,
      })),
      skipped,
    };
    if (controls.loaded()) result.loaded = `${controls.loaded()} (the synth shows Live no filter)`;
    if (advice) result.configure = advice;

    if (!isArrangementPlace(place)) {
      const { written } = await writeEnvelopes(cmd, placeParams(place), drawn.map(({ control, points }) => ({ ...envelopeSpec(control), points })));
      return { ...result, written, where: `session clip, slot ${numberOr(place.slot, 0)}, looping with it` };
    }
    const params = {
      track_index: place.track, start: range.start, end: range.end,
      lanes: drawn.map(({ control, points }) => ({ ...envelopeSpec(control), points })),
    };
    if (typeof input.preroll === 'number') params.preroll = input.preroll;
    const size = requestSize('start_automation_pass', params);
    if (size > REQUEST_BUDGET) throw new Error(tooDense(size));
    const started = await cmd('start_automation_pass', params);
    const finished = await waitForPass(cmd, numberOr(started?.seconds, 0), clock);
    result.where = `arrangement, beats ${round(range.start, 3)}-${round(range.end, 3)}`;
    result.pass = { started, finished };
    const tempo = numberOr(info?.tempo, 120);
    const fast = drawn.filter(({ lane }) => tooFastToRecord(lane, tempo)).map(({ control }) => control.label);
    if (fast.length > 0) result.too_fast_to_record = `${fast.join(', ')}${TOO_FAST}`;
    return result;
  },
});
