// wubs: a wobble bass in the song's key, with its filter wobble written into
// the same clip.
import { isObject, list } from '../../../bridge/read.js';
import { scaleOfLiveName } from '../../../music/liveScales.js';
import { clamp } from '../../../music/noteHelpers.js';
import { pitchClass, pitchNames } from '../../../music/notes.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip } from '../shared/clipIo.js';
import { barsWithin, flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf, placeOrSelection, placeParams, placeText } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { beatsPerBarOfLive } from '../shared/signature.js';
import { round } from './points.js';
import { rateName } from './rates.js';
import { configureAdvice, envelopeSpec, resolveOnce } from './resolving.js';
import { writeEnvelopes } from './requests.js';
import { synthControls } from './synthControls.js';
import { WOBBLE_STYLES, wobbleLane, wobbleNotes } from './wobble.js';

const STYLES = Object.keys(WOBBLE_STYLES);
const SHAPES = ['sine', 'saw_down', 'square'];
const TARGETS = ['cutoff', 'resonance', 'wavetable', 'drive'];
const DEPTHS = { cutoff: 1, resonance: 0.35, drive: 0.4 };
const NOTHING_TO_WOBBLE = 'The notes are written but nothing on the track can wobble yet: see configure, or put an Auto Filter after the synth.';
const WUBS_HOW = (synth) => `In Live, click ${synth}'s Configure button, move each of these in its window, click Configure again, and save the template as a new version.`;

const DESCRIPTION = "Writes a wobble bass in the song's key (root and scale from Live unless root is given) and wobbles the synth's filter along it in the same clip, restarting from closed on every note. "
  + `Styles: ${STYLES.map((name) => `${name} (${WOBBLE_STYLES[name].about})`).join('; ')}. `
  + 'targets default to cutoff, resonance, wavetable and drive; where defaults to the slot or clip selected in Live.';

// The place given, else the selected clip, else the highlighted (maybe empty) slot.
async function wubsPlace(cmd, input) {
  if (isObject(input.where)) return placeOf(input);
  try {
    return await placeOrSelection(cmd, input);
  } catch (error) {
    const slot = (await cmd('get_selection', {}))?.highlighted_slot;
    if (isObject(slot) && typeof slot.track === 'number' && slot.track >= 0) return { track: slot.track, slot: numberOr(slot.scene, 0) };
    throw error;
  }
}

export const makeWubs = ({ cmd }) => defineTool({
  name: 'wubs',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      style: { type: 'string', enum: STYLES },
      bars: { type: 'integer', description: '1..32 (4)' },
      root: { type: 'integer', description: 'pitch class 0..11 (C = 0); the song key by default' },
      seed: { type: 'integer' },
      amount: { type: 'number', description: '0..1 (0.7)' },
      shape: { type: 'string', enum: SHAPES },
      targets: { type: 'array', items: { type: 'string' } },
      name: { type: 'string' },
      replace: { type: 'boolean' },
      fallback: { type: 'boolean', description: 'load an Auto Filter for a synth that shows no filter (true)' },
    },
  },
  run: async (input) => {
    const place = await wubsPlace(cmd, input);
    const info = await cmd('get_session_info', {});
    const bar = beatsPerBarOfLive(info);
    const scale = scaleOfLiveName(textOr(info?.scale_name, 'Minor'));
    const root = pitchClass(Math.round(numberOr(input.root, numberOr(info?.root_note, 5))));
    const style = Object.hasOwn(WOBBLE_STYLES, input.style) ? input.style : 'dubstep';
    const bars = barsWithin(input.bars, 4);
    const length = bars * bar;
    const { notes, segments } = wobbleNotes(style, bars, bar, root, scale.steps, numberOr(input.seed, 1));
    await createClip(cmd, place, textOr(input.name) || `Wubs ${style}`, length, notes, flagOr(input.replace, false));

    const amount = clamp(numberOr(input.amount, 0.7), 0, 1);
    const shape = SHAPES.includes(input.shape) ? input.shape : 'sine';
    const controls = await synthControls(cmd, place.track, undefined, input.fallback !== false);
    const given = list(input.targets).filter((t) => typeof t === 'string' && t.trim());
    const targets = given.length > 0 ? given : TARGETS;
    const resolved = await resolveOnce(controls, targets);
    const lanes = [];
    resolved.controls.forEach((control, k) => {
      if (!control) return;
      const target = targets[k].trim().toLowerCase();
      const centre = target === 'cutoff' ? Math.min(control.centre, 0.25) : control.centre;
      const depth = amount * (DEPTHS[target] ?? 0.6);
      const points = wobbleLane(segments, centre, depth, length, shape).map((p) => ({ time: p.time, value: round(control.raw(p.value), 5) }));
      lanes.push({ target: targets[k], control, points });
    });

    const result = {
      track: textOr(controls.track.name),
      device: textOr(controls.instrument?.name),
      style,
      bars,
      key: `${pitchNames[root]} ${scale.name}`,
      where: placeText(place),
      notes: notes.length,
      rates: [...new Set(segments.map((s) => rateName(s.rate)))],
      lanes: lanes.map(({ target, control, points }) => ({ target, parameter: control.label, points: points.length })),
      skipped: resolved.skipped,
    };
    if (controls.loaded()) result.loaded = controls.loaded();
    if (resolved.skipped.length > 0 && controls.setup) result.configure = configureAdvice(controls.setup, WUBS_HOW(controls.setup.synth));
    if (lanes.length === 0) return { ...result, warning: NOTHING_TO_WOBBLE };
    const { written } = await writeEnvelopes(cmd, placeParams(place), lanes.map(({ control, points }) => ({ ...envelopeSpec(control), points })));
    return { ...result, written };
  },
});
