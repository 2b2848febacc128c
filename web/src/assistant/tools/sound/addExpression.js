// add_expression: velocities shaped by phrase, legato, and the controller
// curves a player rides, written as clip envelopes (or handed back as lanes
// in song beats for an arrangement clip).
import { list } from '../../../bridge/read.js';
import { cleanNotes } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { writeNotesBack } from '../shared/clipIo.js';
import { numberOr, textOr } from '../shared/inputs.js';
import { placeParams } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { EXPRESSION_STYLES, expression } from './expression.js';
import { inRange, inSongBeats, partClip } from './partClip.js';
import { roleIndex } from './roles.js';
import { instrumentParams } from './synthControls.js';

const CONTROLLERS = ['dynamics', 'expression', 'vibrato', 'cutoff'];
const DEFAULT_CONTROLLERS = ['dynamics', 'expression', 'vibrato'];
const CURVE_OF = { dynamics: 'dynamics', cutoff: 'dynamics', expression: 'expression', vibrato: 'vibrato' };
const CUTOFF_FLOOR = 0.35; // of the range: the filter rides the dynamics without closing
const ARRANGEMENT_NOTE = 'An arrangement clip keeps no envelopes Tessiva can write, so the controller curves were not written. Record them with automate_arrangement on this track (lanes: arrangement_lanes, already in song beats).';
const hintFor = (instrument) => `${instrument} shows Live no parameter for these. In Live, click the plug-in's Configure button and move the control in the plug-in to expose it, then run again.`;

const DESCRIPTION = 'Makes a programmed part sound played: shapes velocities by phrase, adds legato overlaps (legato), and rides the instrument\'s Dynamics (CC1), Expression (CC11) and Vibrato controls (or cutoff) as clip envelopes. '
  + 'Works on the clip selected in Live unless where is given; on an arrangement clip the curves come back as arrangement_lanes in song beats for automate_arrangement.';

export const makeAddExpression = ({ cmd }) => defineTool({
  name: 'add_expression',
  description: DESCRIPTION,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      style: { type: 'string', enum: Object.keys(EXPRESSION_STYLES) },
      amount: { type: 'number', description: '0..1 (0.6)' },
      legato: { type: 'boolean' },
      velocities: { type: 'boolean', description: 'false leaves the velocities alone' },
      controllers: { type: 'array', items: { type: 'string', enum: [...CONTROLLERS, 'none'] } },
      seed: { type: 'integer' },
      detail: { type: 'string', enum: ['phrase', 'fine'] },
    },
  },
  run: async (input) => {
    const { place, clip, notes, length, arrangement } = await partClip(cmd, input);
    const played = expression(notes, {
      style: textOr(input.style, 'lyrical'), amount: numberOr(input.amount, 0.6), legato: input.legato === true,
      seed: numberOr(input.seed, 11), fine: input.detail === 'fine', length,
    });
    const result = { clip: clip.name, phrases: played.phrases };
    if (input.velocities !== false || input.legato === true) {
      const cleaned = cleanNotes(played.notes, length);
      await writeNotesBack(cmd, place, clip, cleaned);
      const velocities = cleaned.map((n) => n.velocity);
      result.velocities = { min: Math.min(...velocities), max: Math.max(...velocities) };
    }

    const asked = Array.isArray(input.controllers) ? list(input.controllers).filter((c) => typeof c === 'string') : DEFAULT_CONTROLLERS;
    const controllers = asked.includes('none') ? [] : asked.filter((c) => CONTROLLERS.includes(c));
    if (controllers.length === 0) return result;
    const { device, params } = await instrumentParams(cmd, place.track);
    const names = params.map((p) => p?.name);
    const lanes = [];
    const riding = [];
    const missing = [];
    for (const controller of controllers) {
      const p = params[roleIndex(names, controller)];
      if (!p || p.quantized === true || p.enabled === false) {
        missing.push(controller);
        continue;
      }
      const min = numberOr(p.min, 0);
      const range = { min, max: numberOr(p.max, 1) };
      const low = controller === 'cutoff' ? min + CUTOFF_FLOOR * (range.max - min) : min;
      lanes.push({ device_index: device.index, parameter: p.index ?? p.name, points: inRange(played[CURVE_OF[controller]], range, low) });
      riding.push(`${controller} → ${p.name}`);
    }
    result.instrument = textOr(device.name);
    result.controllers = riding;
    if (lanes.length > 0 && arrangement) {
      result.arrangement_lanes = lanes.map((lane) => ({ ...lane, points: inSongBeats(lane.points, place.start) }));
      result.note = ARRANGEMENT_NOTE;
    } else if (lanes.length > 0) {
      const reply = await cmd('set_clip_envelope', { ...placeParams(place), envelopes: lanes });
      if (typeof reply?.via === 'string' && reply.via !== 'clip') result.via = reply.via;
      if (typeof reply?.note === 'string') result.note = reply.note;
    }
    if (missing.length > 0) {
      result.not_found = { roles: missing, hint: hintFor(result.instrument), some_parameters: names.slice(0, 40) };
    }
    return result;
  },
});
