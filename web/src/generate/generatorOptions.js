// The Generate tab's tools, the choices their forms offer and the settings
// each starts with.
import { arpFigures } from '../music/generators/arp.js';
import { arpRateNames, bassCentres, leadCentres, noteRates, ornamentRateNames } from '../music/generators/choices.js';

const choice = (value, label) => Object.freeze({ value, label });

export const generatorKinds = Object.freeze([
  choice('arp', 'Arp'), choice('lead', 'Lead'), choice('bass', 'Bass'), choice('ornament', 'Ornament'),
  choice('hats', 'Hats'), choice('fill', 'Fill'), choice('break', 'Break'), choice('riser', 'Riser'), choice('smooth', 'Smooth'),
]);

export const isGeneratorKind = (kind) => generatorKinds.some((k) => k.value === kind);

// The kinds that play over the working key and take its "In key" and octave.
export const melodicKinds = new Set(['arp', 'lead', 'bass', 'ornament']);
export const drumKinds = new Set(['hats', 'fill', 'break']);

export const arpModes = Object.freeze([
  choice('up', 'Up'), choice('down', 'Down'), choice('updown', 'Up-down'), choice('downup', 'Down-up'),
  choice('random', 'Random'), choice('asplayed', 'As played'),
  ...arpFigures.map((f) => Object.freeze({ value: f.id, label: f.label, hint: `${f.style}: ${f.hint}` })),
]);

const rateChoices = (names) => Object.freeze(names.map((name) => choice(noteRates[name], name)));
export const arpRates = rateChoices(arpRateNames);

// "pattern" plays the lead pattern's own rhythm.
export const leadRhythmChoices = Object.freeze([
  choice('pattern', 'Its own'), choice('phrase', 'Phrase'), choice('eighths', '8ths'), choice('syncopated', '3-3-2'), choice('sixteenths', '16ths'),
]);

const registerChoices = (centres) => Object.freeze(Object.entries(centres).map(([name, note]) => choice(note, name[0].toUpperCase() + name.slice(1))));
export const leadRegisters = registerChoices(leadCentres);
export const bassRegisters = registerChoices(bassCentres);
export const leadDoubling = Object.freeze([choice('none', 'None'), choice('third', '3rd under'), choice('octave', 'Octave under')]);
export const ornamentSpeeds = rateChoices(ornamentRateNames);
export const hatStyles = Object.freeze([choice('16ths', '16ths'), choice('8ths', '8ths'), choice('offbeat', 'Offbeat'), choice('rolling', 'Rolling')]);
export const hatOpenEvery = Object.freeze([choice(0, 'None'), choice(2, 'Every 2'), choice(4, 'Every 4'), choice(8, 'Every 8')]);
export const fillLengths = Object.freeze([choice(0.25, '¼ bar'), choice(0.5, '½ bar'), choice(1, '1 bar'), choice(2, '2 bars')]);
export const fillVoices = Object.freeze([choice('snare', 'Snare'), choice('toms', 'Toms'), choice('mixed', 'Mixed'), choice('hats', 'Hats')]);
export const breakKeeps = Object.freeze([choice('hats', 'Hats'), choice('kick', 'Kick'), choice('silence', 'Silence')]);
export const reentryFills = Object.freeze([choice(0, 'None'), choice(1, '1 beat'), choice(2, '2 beats'), choice(4, '1 bar')]);
export const octaveShifts = Object.freeze([choice(-1, '-1'), choice(0, '0'), choice(1, '+1')]);

const bars = (...values) => Object.freeze(values.map((v) => choice(v, String(v))));
export const arpBars = bars(1, 2, 4, 8);
export const lineBars = bars(2, 4, 8);
export const drumBars = bars(1, 2, 4);
export const riserBars = bars(1, 2, 4, 8);
export const arpOctaves = bars(0, 1, 2, 3);

export const NO_DEVICE = -1;

// Kept while the tab lives; groups shared by several tools hold what they share.
export const defaultSettings = Object.freeze({
  arp: { mode: 'up', rate: noteRates['1/16'], octaves: 1, gate: 0.8, swing: 0, accent: 0.3, bars: 1, seed: 1 },
  lead: { pattern: 'descend', rhythm: 'pattern', register: leadCentres.mid, double: 'none', gate: 0.85 },
  bass: { pattern: 'root', register: bassCentres.low, gate: 0.85 },
  lines: { bars: 4, seed: 1 },
  feel: 0.3,
  ornament: { kind: 'trill', speed: noteRates['1/32'], amount: 0.6, seed: 3 },
  hats: { style: '16ths', swing: 0.3, movement: 0.5, openEvery: 4, bars: 2 },
  fill: { bars: 1, voice: 'mixed', intensity: 0.7, crashOut: true },
  break: { bars: 2, keep: 'hats', reentry: 2 },
  drums: { seed: 7 },
  riser: { bars: 4, pitch: 60, device: NO_DEVICE },
  smooth: { device: NO_DEVICE, parameter: 'Frequency', from: 0.2, to: 0.8, before: 4, after: 4 },
  shift: { inKey: false, octave: 0 },
});

export const labelOf = (choices, value) => choices.find((c) => c.value === value)?.label ?? '';
