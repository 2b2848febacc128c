// drum_fill, drum_break and hats: drum parts on the track's own Drum Rack pads.
import { generateBreak, generateFill, generateHats } from '../../../music/generators/drums.js';
import { clamp } from '../../../music/noteHelpers.js';
import { defineTool } from '../framework/assistantTool.js';
import { createClip } from '../shared/clipIo.js';
import { kitOfTrack } from '../shared/drumKits.js';
import { barsWithin, flagOr, numberOr, textOr } from '../shared/inputs.js';
import { placeOf } from '../shared/places.js';
import { whereSchema } from '../shared/schemas.js';
import { songBeatsPerBar } from '../shared/songBars.js';
import { nameSchema, replaceSchema } from './clipSchemas.js';

const FILL_STYLES = ['snare', 'toms', 'mixed', 'hats'];
const HAT_STYLES = ['8ths', '16ths', 'offbeat', 'rolling'];
const PADS = "It uses the track's own Drum Rack pad map (kick, snare, toms, hats, crash by pad name), else General MIDI notes.";

const oneOf = (x, allowed, fallback) => (allowed.includes(x) ? x : fallback);
// The fill generator plays half a beat to eight beats; the clip holds what it plays.
const FILL_BEATS = [0.5, 8];

export function fillNote(length, crash) {
  return crash
    ? `The clip is ${length} beats: the fill, then one beat for the crash on the downbeat after. Start it ${length - 1} beats before the bar it leads into.`
    : `The clip is ${length} beats.`;
}

export const makeDrumFill = ({ cmd }) => defineTool({
  name: 'drum_fill',
  description: `Writes a drum fill that builds into the next bar, with a crash on the downbeat after it unless crash_out is false. ${PADS}`,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      length: { type: 'number', description: 'fill length in beats (4 by default)' },
      intensity: { type: 'number', description: '0-1' },
      style: { type: 'string', enum: FILL_STYLES },
      crash_out: { type: 'boolean', description: 'a crash on the downbeat after (on unless false)' },
      name: nameSchema('Fill'),
      replace: replaceSchema,
      seed: { type: 'integer' },
    },
    required: ['where'],
  },
  run: async (input) => {
    const place = placeOf(input);
    const kit = await kitOfTrack(cmd, place.track);
    const fill = clamp(numberOr(input.length, 4), ...FILL_BEATS);
    const crash = input.crash_out !== false;
    const notes = generateFill(kit, {
      length: fill, intensity: numberOr(input.intensity, 0.7), style: oneOf(input.style, FILL_STYLES, 'mixed'), crashOut: crash, seed: numberOr(input.seed, 7),
    });
    const length = Math.ceil(fill) + (crash ? 1 : 0);
    const written = await createClip(cmd, place, textOr(input.name, 'Fill'), length, notes, flagOr(input.replace));
    return { written, length, note: fillNote(length, crash) };
  },
});

export const makeDrumBreak = ({ cmd }) => defineTool({
  name: 'drum_break',
  description: `Writes a breakdown: the groove drops out for some bars (keeping the hats, the kick or nothing), then a re-entry fill and a crash. ${PADS}`,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      bars: { type: 'integer', description: 'bars of break (2 by default)' },
      keep: { type: 'string', enum: ['hats', 'kick', 'silence'] },
      reentry_fill: { type: 'number', description: 'beats of fill at the end (2 by default)' },
      name: nameSchema('Break'),
      replace: replaceSchema,
    },
    required: ['where', 'bars'],
  },
  run: async (input) => {
    const place = placeOf(input);
    const kit = await kitOfTrack(cmd, place.track);
    const beatsPerBar = await songBeatsPerBar(cmd);
    const bars = numberOr(input.bars, 2);
    const notes = generateBreak({
      kit, bars, beatsPerBar, keep: oneOf(input.keep, ['hats', 'kick', 'silence'], 'hats'), reentryFill: numberOr(input.reentry_fill, 2),
    });
    return createClip(cmd, place, textOr(input.name, 'Break'), bars * beatsPerBar + 1, notes, flagOr(input.replace));
  },
});

export const makeHats = ({ cmd }) => defineTool({
  name: 'hats',
  description: `Writes a played hi-hat part: a groove with drawn velocities, moving decay and swing, an open hat every few bars. ${PADS}`,
  input_schema: {
    type: 'object',
    properties: {
      where: whereSchema,
      style: { type: 'string', enum: HAT_STYLES },
      bars: { type: 'integer', description: '1-32 (4 by default)' },
      swing: { type: 'number', description: '0-1' },
      movement: { type: 'number', description: '0-1: how much velocity and decay breathe over two bars' },
      open_every: { type: 'integer', description: 'an open hat at the end of every n bars' },
      seed: { type: 'integer' },
      name: { type: 'string', description: 'clip name ("Hats <style>" by default)' },
      replace: replaceSchema,
    },
    required: ['where'],
  },
  run: async (input) => {
    const place = placeOf(input);
    const beatsPerBar = await songBeatsPerBar(cmd);
    const kit = await kitOfTrack(cmd, place.track);
    const style = oneOf(input.style, HAT_STYLES, '16ths');
    const bars = barsWithin(input.bars, 4);
    const options = { style, bars, beatsPerBar, seed: numberOr(input.seed, 3) };
    if (typeof input.swing === 'number') options.swing = input.swing;
    if (typeof input.movement === 'number') options.movement = input.movement;
    if (typeof input.open_every === 'number') options.openEvery = input.open_every;
    const notes = generateHats(kit, options);
    const written = await createClip(cmd, place, textOr(input.name, `Hats ${style}`), bars * beatsPerBar, notes, flagOr(input.replace));
    const velocities = notes.map((n) => n.velocity);
    return {
      style,
      bars,
      notes: notes.length,
      pads: { closed: kit.hatClosed, open: kit.hatOpen ?? null },
      velocity: velocities.length ? `${Math.min(...velocities)}-${Math.max(...velocities)}` : '',
      written,
    };
  },
});
