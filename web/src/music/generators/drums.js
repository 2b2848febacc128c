// Drum fills, breaks with their re-entry fill, and played-sounding hi-hats.
import { clamp, cleanNotes, xorshift32 } from '../noteHelpers.js';
import { gmDrumNotes } from './drumKit.js';
import { EPS, makeNote, orDefault } from './options.js';

function fillVoices(kit, style) {
  const high = kit.tomHigh ?? kit.snare;
  const mid = kit.tomMid ?? kit.snare;
  const low = kit.tomLow ?? kit.kick;
  switch (style) {
    case 'snare': return [kit.snare];
    case 'toms': return [high, mid, low];
    case 'hats': return [kit.hatClosed, kit.hatOpen ?? kit.hatClosed];
    default: return [kit.snare, high, mid, low];
  }
}

// How long a fill asked for this many beats plays: half a beat to two 4/4 bars.
export const fillLength = (length) => clamp(orDefault(length, 4), 0.5, 8);

export function generateFill(kit = gmDrumNotes, options = {}) {
  const L = fillLength(options.length);
  const I = clamp(orDefault(options.intensity, 0.7), 0, 1);
  const draw = xorshift32(orDefault(options.seed, 7));
  const style = options.style ?? 'mixed';
  const voices = fillVoices(kit, style);
  const beats = Math.ceil(L);
  const notes = [];
  for (let m = 0; m < beats; m += 1) {
    const h = (m + 1) / beats;
    let sub = 4;
    if (h < 0.5) sub = 2;
    else if (h >= 0.99) sub = I > 0.7 ? 8 : 4;
    for (let g = 0; g < sub; g += 1) {
      const t = m + g / sub;
      if (t >= L) break;
      const chance = g === 0 ? 1 : 0.25 + 0.7 * h * (0.4 + 0.6 * I);
      if (draw() > chance) continue;
      const voice = style === 'snare' ? 0 : Math.min(voices.length - 1, Math.floor(h * voices.length + draw() * 0.6));
      // A kit without a low tom plays the kick for it: not on top of the fill's own kick.
      if (voices[voice] === kit.kick && g === 0 && m % 2 === 0) continue;
      const velocity = 70 + 45 * h * (0.5 + 0.5 * I) + (g % 2 === 0 ? 8 : -6);
      notes.push(makeNote(voices[voice], t, 1 / sub, velocity));
    }
  }
  for (let t = 0; t < L; t += 2) notes.push(makeNote(kit.kick, t, 0.25, 96));
  if (options.crashOut && kit.crash !== undefined) notes.push(makeNote(kit.crash, L, 0.5, 118));
  return cleanNotes(notes, L + (options.crashOut ? 0.5 : 0));
}

export function generateBreak(options = {}) {
  const kit = options.kit ?? gmDrumNotes;
  const bar = orDefault(options.beatsPerBar, 4);
  const total = orDefault(options.bars, 2) * bar;
  const fill = clamp(orDefault(options.reentryFill, 0), 0, Math.min(4, total));
  const groove = total - fill;
  const notes = [];
  if (options.keep === 'hats') {
    for (let j = 0; j * 0.5 < groove - EPS; j += 1) notes.push(makeNote(kit.hatClosed, j * 0.5, 0.25, j % 2 === 0 ? 84 : 62));
  } else if (options.keep === 'kick') {
    for (let t = 0; t < groove - EPS; t += bar) notes.push(makeNote(kit.kick, t, 0.25, 100));
  }
  // A re-entry of none means no fill at all, not the shortest one.
  if (fill > 0) {
    const hits = generateFill(kit, { length: fill, intensity: 0.8, style: 'mixed', crashOut: true, seed: options.seed });
    for (const n of hits) notes.push({ ...n, start: n.start + groove });
  }
  return cleanNotes(notes, total + 0.5);
}

const HAT_WEIGHTS = {
  offbeat: { 0: 0, 0.25: 0, 0.5: 1, 0.75: 0 },
  '8ths': { 0: 0.8, 0.25: 0.8, 0.5: 1, 0.75: 1 },
  rolling: { 0: 0.62, 0.25: 0.5, 0.5: 1, 0.75: 0.5 },
  '16ths': { 0: 0.85, 0.25: 0.58, 0.5: 1, 0.75: 0.58 },
};

export function generateHats(kit = gmDrumNotes, options = {}) {
  const bar = orDefault(options.beatsPerBar, 4);
  const bars = Math.max(1, orDefault(options.bars, 2));
  const total = bars * bar;
  const draw = xorshift32(orDefault(options.seed, 3) + 211);
  const swing = clamp(orDefault(options.swing, 0.3), 0, 1);
  const u = clamp(orDefault(options.movement, 0.5), 0, 1);
  const style = HAT_WEIGHTS[options.style] ? options.style : '16ths';
  const step = style === '8ths' || style === 'offbeat' ? 0.5 : 0.25;
  const openEvery = orDefault(options.openEvery, 0);
  const notes = [];
  let first = true;
  for (let j = 0; j * step < total - EPS; j += 1) {
    const t = j * step;
    const inBeat = (Math.round((t % 1) * 4) / 4) % 1;
    const weight = HAT_WEIGHTS[style][inBeat];
    if (weight === 0) continue;
    const barIndex = Math.floor(t / bar + EPS);
    const open = openEvery > 0 && kit.hatOpen !== undefined && barIndex % openEvery === openEvery - 1
      && t >= barIndex * bar + bar - 0.5 - EPS;
    const w = 0.5 + 0.5 * Math.sin((2 * Math.PI * t) / (2 * bar) - Math.PI / 2);
    const velocity = clamp(Math.round(60 + 52 * weight * (1 - 0.35 * u + 0.35 * u * w) + (draw() - 0.5) * 10), 30, 127);
    const late = Math.abs((t % 0.5) - 0.25) < EPS ? swing * 0.0833 : 0;
    const jitter = (draw() - 0.5) * 0.012;
    const start = t + late + (first ? 0 : jitter);
    first = false;
    const duration = open ? 0.45 : step * (0.35 + 0.45 * (u * w + (1 - u) * 0.5));
    notes.push(makeNote(open ? kit.hatOpen : kit.hatClosed, start, duration, velocity));
  }
  return cleanNotes(notes, total);
}
