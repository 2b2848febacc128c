// What each Generate tool writes (a `WriteItem`: name, length, notes and any
// envelope ramps), worked out from its settings and its musical input alone.
import { clamp, snapToScale } from '../music/noteHelpers.js';
import {
  arpFigures, bassPatterns, defaultLoop, generateArp, generateBass, generateBreak, generateFill,
  fillLength, generateHats, generateLead, generateRiser, gmDrumNotes, heldChords, leadPatterns, ornamentMelody, ornaments, segmentsFromVoicings,
  smoothJoin, sourceLength,
} from '../music/generators/index.js';
import { makeNote } from '../music/generators/options.js';
import { arpModes, arpRates, hatStyles, labelOf, melodicKinds, NO_DEVICE } from './generatorOptions.js';

// The source clip counts only when it holds notes.
export const sourceNotes = (inputs) => (inputs.source?.notes?.length ? inputs.source.notes : null);

const bpbOf = (inputs) => inputs.beatsPerBar ?? 4;

// The chords the source clip holds, null when it holds none (an arp, a melody).
export function clipChords(inputs) {
  const notes = sourceNotes(inputs);
  const chords = notes ? heldChords(notes) : [];
  return chords.length ? chords : null;
}

// What the line tools play over, and for how long: the clip's chords, else
// Harmony's progression, else a loop in the working key.
export function chordSource(inputs, bars) {
  const bpb = bpbOf(inputs);
  const chords = clipChords(inputs);
  if (chords) return { segments: chords, length: sourceLength(inputs.source, bpb) };
  const render = inputs.progression?.render;
  if (render) return { segments: segmentsFromVoicings(render.voicings), length: render.length };
  return { segments: defaultLoop(inputs.scale.root, inputs.scale.steps, bars, bpb), length: bars * bpb };
}

function arpItem(s, inputs) {
  const a = s.arp;
  const bpb = bpbOf(inputs);
  const source = sourceNotes(inputs);
  const render = inputs.progression?.render;
  let notes = [];
  let held = [];
  let length;
  // The length follows whichever input the arp plays.
  if (source) {
    notes = source;
    length = sourceLength(inputs.source, bpb);
  } else if (render) {
    notes = render.voicings.flatMap((v) => v.pitches.map((p) => makeNote(p, v.start, v.duration, 96)));
    length = render.length;
  } else {
    held = inputs.held ?? [];
    length = a.bars * bpb;
  }
  const out = generateArp(notes, {
    mode: a.mode, rate: a.rate, octaves: a.octaves, gate: a.gate, swing: a.swing, accent: a.accent, feel: s.feel, length, seed: a.seed,
  }, held);
  return { name: `Arp ${labelOf(arpModes, a.mode)} ${labelOf(arpRates, a.rate)}`, length, notes: out };
}

function lineItem(kind, s, inputs) {
  const { segments, length } = chordSource(inputs, s.lines.bars);
  const common = {
    feel: s.feel, seed: s.lines.seed, beatsPerBar: bpbOf(inputs), length, root: inputs.scale.root, scale: inputs.scale.steps,
  };
  if (kind === 'lead') {
    const l = s.lead;
    const notes = generateLead(segments, { ...common, pattern: l.pattern, rhythm: l.rhythm, centre: l.register, gate: l.gate, double: l.double });
    return { name: `Lead ${patternLabel(leadPatterns, l.pattern).toLowerCase()}`, length, notes };
  }
  const b = s.bass;
  const notes = generateBass(segments, { ...common, pattern: b.pattern, centre: b.register, gate: b.gate });
  return { name: `Bass ${patternLabel(bassPatterns, b.pattern).toLowerCase()}`, length, notes };
}

const patternLabel = (list, id) => (list.find((p) => p.id === id) ?? list[0]).label;

function ornamentItem(s, inputs) {
  const source = sourceNotes(inputs);
  const bpb = bpbOf(inputs);
  if (!source) return { name: 'Ornament', length: bpb, notes: [], count: 0 };
  const o = s.ornament;
  const length = sourceLength(inputs.source, bpb);
  const { notes, count } = ornamentMelody(source, {
    kind: o.kind, rate: o.speed, amount: o.amount, seed: o.seed, root: inputs.scale.root, scale: inputs.scale.steps, length,
  });
  const label = patternLabel(ornaments, o.kind).toLowerCase();
  return { name: `${inputs.source.name || 'Clip'} ${label}`, length, notes, count };
}

const kitOf = (inputs) => inputs.kit ?? gmDrumNotes;

function hatsItem(s, inputs) {
  const h = s.hats;
  const bpb = bpbOf(inputs);
  const notes = generateHats(kitOf(inputs), {
    bars: h.bars, beatsPerBar: bpb, seed: s.drums.seed, swing: h.swing, movement: h.movement, style: h.style, openEvery: h.openEvery,
  });
  return { name: `Hats ${labelOf(hatStyles, h.style).toLowerCase()}`, length: h.bars * bpb, notes };
}

function fillItem(s, inputs) {
  const f = s.fill;
  const length = f.bars * bpbOf(inputs);
  const notes = generateFill(kitOf(inputs), { length, intensity: f.intensity, style: f.voice, crashOut: f.crashOut, seed: s.drums.seed });
  // The item lasts as long as the fill plays: 2 bars of 5/4 is clamped to the fill's longest.
  return { name: `Fill ${f.bars} bar${f.bars > 1 ? 's' : ''}`, length: fillLength(length) + (f.crashOut ? 1 : 0), notes };
}

function breakItem(s, inputs) {
  const b = s.break;
  const bpb = bpbOf(inputs);
  const notes = generateBreak({ bars: b.bars, beatsPerBar: bpb, keep: b.keep, reentryFill: b.reentry, kit: kitOf(inputs), seed: s.drums.seed });
  return { name: `Break ${b.bars} bars`, length: b.bars * bpb + 1, notes };
}

function riserItem(s, inputs) {
  const r = s.riser;
  const { notes, ramps, length } = generateRiser({ bars: r.bars, beatsPerBar: bpbOf(inputs), pitch: r.pitch });
  const item = { name: `Riser ${r.bars} bars`, length, notes };
  if (r.device !== NO_DEVICE) item.ramps = [{ device: r.device, ramp: ramps[0], display: true }];
  return item;
}

// Slider values are shares of the parameter's range; a parameter Live did
// not list takes them as they are.
function smoothItem(s, inputs) {
  const m = s.smooth;
  const known = (inputs.parameters ?? []).find((p) => p.name === m.parameter);
  const value = (x) => (known ? known.min + x * (known.max - known.min) : x);
  const [ramp] = smoothJoin({ before: m.before, after: m.after, moves: [{ parameter: m.parameter, from: value(m.from), to: value(m.to) }] });
  const item = { name: `Smooth ${m.parameter}`, length: clamp(m.before, 0, 32) + clamp(m.after, 0, 32), notes: [] };
  item.ramps = m.device !== NO_DEVICE ? [{ device: m.device, ramp, display: false }] : [];
  return item;
}

const builders = {
  arp: arpItem,
  lead: (s, i) => lineItem('lead', s, i),
  bass: (s, i) => lineItem('bass', s, i),
  ornament: ornamentItem,
  hats: hatsItem,
  fill: fillItem,
  break: breakItem,
  riser: riserItem,
  smooth: smoothItem,
};

function shifted(notes, { octave, inKey }, scale) {
  let out = octave ? notes.map((n) => ({ ...n, pitch: clamp(n.pitch + 12 * octave, 0, 127) })) : notes;
  if (inKey) out = snapToScale(out, scale.root, scale.steps);
  return out;
}

// settings: `defaultSettings`' shape; inputs: {source {notes, name, length}, progression
// {name, render}, held, scale {root, steps, name}, beatsPerBar, kit, parameters}.
export function buildGenerateItem(kind, settings, inputs) {
  const item = (builders[kind] ?? builders.arp)(settings, inputs);
  if (melodicKinds.has(kind)) item.notes = shifted(item.notes, settings.shift, inputs.scale);
  return item;
}

// The figure's hint for the form, none for the plain modes.
export const arpFigureHint = (mode) => arpFigures.find((f) => f.id === mode)?.hint ?? '';
