// A programmed part made to sound played: velocities shaped by phrase, legato
// overlaps, and the dynamics, expression and vibrato curves a player rides.
import { clamp } from '../../../music/noteHelpers.js';
import { round } from './points.js';
import { seededRandom } from './random.js';

const style = (arc, accent, peak, drift, tilt, swell) => Object.freeze({ arc, accent, peak, drift, tilt, swell });

export const EXPRESSION_STYLES = Object.freeze({
  gentle: style(12, 4, 3, 2, 0, false),
  lyrical: style(22, 5, 6, 3, 0, false),
  dramatic: style(34, 10, 8, 4, 14, false),
  swell: style(26, 3, 4, 2, 6, true),
  accented: style(8, 16, 3, 3, 0, false),
});

const EPS = 1e-6;
const MODULUS = 10000;
const mod = (x, m) => ((x % m) + m) % m;
const near = (x, target) => Math.abs(x - target) < EPS;

export const arc = (x, swell) => (swell ? clamp(x, 0, 1) ** 1.3 : Math.sin(Math.PI * clamp(x, 0, 1) ** 0.85));

// Notes in start order, cut into phrases by gaps over half a beat and by bar
// lines two bars or more into a phrase.
export function phrasesOf(notes, beatsPerBar = 4) {
  const phrases = [];
  let current = null;
  notes.forEach((note, index) => {
    const end = note.start + note.duration;
    const onBar = mod(note.start, beatsPerBar) < EPS;
    if (!current || note.start - current.end > 0.5 || (onBar && note.start >= current.start + 2 * beatsPerBar - EPS)) {
      current = { start: note.start, end, indices: [index] };
      phrases.push(current);
    } else {
      current.indices.push(index);
      current.end = Math.max(current.end, end);
    }
  });
  return phrases;
}

function beatWeight(start, beatsPerBar) {
  const inBar = mod(start, beatsPerBar);
  if (inBar < EPS || near(inBar, beatsPerBar)) return 1;
  if (near(inBar, beatsPerBar / 2)) return 0.55;
  const inBeat = mod(start, 1);
  if (inBeat < EPS || near(inBeat, 1)) return 0.25;
  return -0.2;
}

// Sorted, points closer than 0.001 beat to the one before dropped, rounded.
function tidy(points) {
  const sorted = [...points].sort((a, b) => a.time - b.time);
  return sorted
    .filter((p, i) => i === 0 || p.time - sorted[i - 1].time >= 0.001)
    .map((p) => ({ time: round(p.time, 4), value: round(p.value, 4) }));
}

function dynamicsLane(phrases, a, length, swell, draw) {
  const base = 0.5 - 0.15 * a;
  const points = [];
  for (const phrase of phrases) {
    const x = Math.max(0.25, phrase.end - phrase.start);
    const k = clamp(Math.round(x * 2), 4, 24);
    for (let j = 0; j <= k; j += 1) {
      points.push({ time: phrase.start + (x * j) / k, value: clamp(base + a * 0.45 * arc(j / k, swell) + 0.04 * a * (2 * draw() - 1), 0.05, 1) });
    }
    points.push({ time: Math.min(length, phrase.end + 0.25), value: clamp(base - 0.1 * a, 0.05, 1) });
  }
  return points;
}

function expressionLane(a, length, { tilt, swell }) {
  const k = clamp(Math.round(length / 2), 4, 32);
  return Array.from({ length: k + 1 }, (_, j) => {
    const h = j / k;
    const s = swell ? h ** 1.2 : Math.sin(Math.PI * h ** 0.9);
    return { time: length * h, value: clamp(0.62 + a * (0.33 * s - 0.12) + (tilt / 100) * (h - 0.5), 0.1, 1) };
  });
}

function vibratoLane(notes, a) {
  const points = [{ time: 0, value: 0 }];
  for (const note of notes) {
    if (note.duration < 1) continue;
    points.push({ time: note.start, value: 0 }, { time: note.start + 0.6 * note.duration, value: clamp(0.25 + 0.5 * a, 0, 1) }, { time: note.start + note.duration, value: 0.1 });
  }
  return points;
}

// The fine curves: a point every quarter beat, shaped toward the part's climax.
export function fineCurves(notes, a, length, swell, seed) {
  let climax = null;
  for (const note of notes) if (note.duration >= 1 && (!climax || note.pitch >= climax.pitch)) climax = note;
  const m = climax ? climax.start + 0.3 * climax.duration : 0.65 * length;
  const low = 0.5 - 0.22 * a;
  const high = Math.min(1, 0.62 + 0.33 * a);
  const g = (t) => {
    if (swell) return low + (high - low) * (t / Math.max(1, length)) ** 1.2;
    const before = t <= m;
    const e = before ? t / Math.max(0.25, m) : 1 - (t - m) / Math.max(0.25, length - m);
    const h = (1 - Math.cos(Math.PI * clamp(e, 0, 1))) / 2;
    return before ? low + (high - low) * h : high - (high - low) * 0.55 * (1 - h);
  };
  const p0 = mod(seed, 7) * 0.37;
  const drift = (t, p, size) => size * (0.55 * Math.sin((2 * Math.PI * t) / 5.3 + p) + 0.3 * Math.sin((2 * Math.PI * t) / 2.17 + 2 * p) + 0.15 * Math.sin((2 * Math.PI * t) / 1.13 + 3 * p));
  const sounding = (t) => notes.filter((n) => n.start <= t && t < n.start + n.duration);
  const lean = (t, size) => sounding(t).filter((n) => n.duration >= 1.5)
    .reduce((sum, n) => sum + size * Math.sin(Math.PI * ((t - n.start) / n.duration) ** 0.75) * Math.min(1, n.duration / 4), 0);
  const vibrato = (t) => {
    const under = sounding(t);
    if (under.length === 0) return 0.2;
    const held = under.find((n) => n.duration >= 1.5);
    if (!held) return 0.22;
    const k = clamp(((t - held.start) / held.duration - 0.15) / 0.45, 0, 1);
    return 0.18 + (0.55 + 0.25 * Math.exp(-(((held.start - m) / 10) ** 2)) - 0.18) * k ** 1.4;
  };
  const times = [];
  for (let t = 0; t <= length + EPS; t += 0.25) times.push(Math.min(t, length));
  const raw = times.map(vibrato);
  const smoothed = raw.map((_, i) => {
    const window = raw.slice(Math.max(0, i - 3), i + 2);
    const mean = window.reduce((s, v) => s + v, 0) / window.length;
    return times[i] >= 2 ? Math.max(0.32, mean) : mean;
  });
  const curve = (values) => times.map((time, i) => ({ time, value: round(clamp(values[i], 0.05, 1), 3) }));
  return {
    dynamics: curve(times.map((t) => g(t) + lean(t, 0.09 * (0.5 + a)) + drift(t, p0, 0.018))),
    expression: curve(times.map((t) => 0.2 + 0.8 * g(t) + lean(t, 0.035) + drift(t, p0 + 1.3, 0.012))),
    vibrato: curve(smoothed),
  };
}

function legatoOf(notes) {
  return notes.map((note, i) => {
    const next = notes[i + 1];
    if (!next || next.start <= note.start + EPS) return note;
    const gap = next.start - (note.start + note.duration);
    return gap > -0.01 && gap <= 1 ? { ...note, duration: next.start + 0.06 - note.start } : note;
  });
}

// options: {style, amount, legato, seed, fine, length, beatsPerBar}.
export function expression(given, options = {}) {
  const chosen = EXPRESSION_STYLES[options.style] ?? EXPRESSION_STYLES.lyrical;
  const a = clamp(typeof options.amount === 'number' ? options.amount : 0.6, 0, 1);
  const length = options.length;
  const beatsPerBar = options.beatsPerBar ?? 4;
  const seed = typeof options.seed === 'number' ? options.seed : 11;
  const draw = seededRandom(seed, MODULUS);
  const notes = [...given].sort((x, y) => x.start - y.start).map((n) => ({ ...n }));
  const phrases = phrasesOf(notes, beatsPerBar);
  for (const phrase of phrases) {
    const span = Math.max(0.25, phrase.end - phrase.start);
    const members = phrase.indices.map((i) => notes[i]);
    const top = Math.max(...members.map((n) => n.pitch));
    const mean = members.reduce((s, n) => s + n.velocity, 0) / members.length;
    for (const note of members) {
      const v = mean + (note.velocity - mean) * (1 - a);
      const change = chosen.arc * (arc((note.start - phrase.start) / span, chosen.swell) - 0.5) * 2
        + chosen.accent * beatWeight(note.start, beatsPerBar)
        + (note.pitch === top ? chosen.peak : 0)
        + chosen.tilt * (note.start / Math.max(1, length) - 0.5)
        + chosen.drift * (2 * draw() - 1);
      note.velocity = clamp(Math.round(v + a * change), 1, 127);
    }
  }
  const played = options.legato === true ? legatoOf(notes) : notes;
  const lanes = options.fine === true
    ? fineCurves(played, a, length, chosen.swell, seed)
    : { dynamics: dynamicsLane(phrases, a, length, chosen.swell, draw), expression: expressionLane(a, length, chosen), vibrato: vibratoLane(played, a) };
  return {
    notes: played,
    phrases: phrases.map((p) => ({ start: p.start, end: p.end, notes: p.indices.length })),
    dynamics: tidy(lanes.dynamics),
    expression: tidy(lanes.expression),
    vibrato: tidy(lanes.vibrato),
  };
}
