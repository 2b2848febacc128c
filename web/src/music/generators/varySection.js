// The next section of a part: continue it, vary it, build it up or break it
// down, for drums (a kit is given) or melodic parts.
import { clamp, cleanNotes } from '../noteHelpers.js';
import { pitchClass } from '../notes.js';
import { scaleStep } from './chordSource.js';
import { generateFill } from './drums.js';
import { EPS, makeNote, notesEnd, orDefault } from './options.js';
import { isChordal, repeatNotes, tailNotes, xorshiftDecimal } from './section.js';

const clampNote = (n) => ({ ...n, pitch: clamp(n.pitch, 0, 127), velocity: clamp(n.velocity, 1, 127) });

// Where a pitch already plays: Live sounds two notes of one pitch at one
// start as a flam, or drops one.
const hitKey = (pitch, start) => `${pitch}@${Math.round(start * 1000)}`;
const hitsOf = (notes) => new Set(notes.map((n) => hitKey(n.pitch, n.start)));

// A moved note that lands on a pitch already struck at its start gives way.
function withoutDoubles(notes) {
  const seen = new Set();
  return notes.filter((n) => {
    const key = hitKey(n.pitch, n.start);
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

function closingFill(notes, kit, a, seed, length, bar) {
  const span = a < 0.4 ? bar / 2 : bar;
  const from = length - span;
  const fill = generateFill(kit, { length: span, intensity: 0.5 + 0.5 * a, style: 'mixed', crashOut: false, seed: seed + 3 });
  const placed = fill.map((n) => ({ ...n, start: n.start + from }));
  const filled = hitsOf(placed);
  const kept = notes.filter((n) => n.start < from - EPS || (n.pitch === kit.kick && !filled.has(hitKey(n.pitch, n.start))));
  return { notes: [...kept, ...placed], words: a < 0.4 ? 'half-bar' : 'one-bar' };
}

function varyDrums(base, mode, { a, draw, kit, seed, length, bar, d }) {
  if (mode === 'breakdown') {
    const out = new Set([kit.kick, kit.snare, kit.clap].filter((p) => p !== undefined));
    return { notes: base.filter((n) => !out.has(n.pitch)), summary: 'Kick, snare and clap out; hats and percussion carry on.' };
  }
  if (mode === 'build') {
    const bars = length / bar;
    const added = [];
    const playing = hitsOf(base);
    for (let x = 0; x < bars; x += 1) {
      const s = (x + 1) / Math.max(1, bars);
      for (let i = 0; i * 0.25 < bar - EPS; i += 1) {
        const t = x * bar + i * 0.25;
        if (draw() < s * a && kit.hatClosed !== undefined && !playing.has(hitKey(kit.hatClosed, t))) {
          added.push(makeNote(kit.hatClosed, t, 0.1, Math.round(55 + 40 * s)));
        }
      }
    }
    const roll = generateFill(kit, { length: bar, intensity: 0.6 + 0.4 * a, style: 'snare', crashOut: false, seed });
    const notes = [...base, ...added].filter((n) => n.start < d - EPS).concat(roll.map((n) => ({ ...n, start: n.start + d })));
    return { notes, summary: 'Hats thicken bar by bar; the last bar is a snare roll into what follows.' };
  }
  let notes = base;
  let summary = 'The groove carries on';
  if (mode === 'variation') {
    const both = kit.hatClosed !== undefined && kit.hatOpen !== undefined;
    const playing = hitsOf(notes);
    notes = notes.map((n) => {
      if (n.pitch !== kit.hatClosed && n.pitch !== kit.hatOpen) return n;
      if (!(draw() < 0.25 * a) || !both) return n;
      const pitch = n.pitch === kit.hatClosed ? kit.hatOpen : kit.hatClosed;
      if (playing.has(hitKey(pitch, n.start))) return n;
      playing.delete(hitKey(n.pitch, n.start));
      playing.add(hitKey(pitch, n.start));
      return { ...n, pitch };
    });
    const ghosts = [];
    for (const n of notes) {
      if (n.pitch !== kit.snare) continue;
      const at = n.start - 0.25;
      if (draw() < 0.5 * a && at >= 0 && !playing.has(hitKey(kit.snare, at))) {
        ghosts.push(makeNote(kit.snare, at, 0.1, 42));
        playing.add(hitKey(kit.snare, at));
      }
    }
    notes = [...notes, ...ghosts];
    summary = 'Hat and open-hat swaps, ghost snares before the backbeat';
  }
  const closing = closingFill(notes, kit, a, seed, length, bar);
  return { notes: closing.notes, summary: `${summary}, with a ${closing.words} fill at the end.` };
}

function longestNotes(notes, keep) {
  const ranked = notes.map((n, i) => [n, i]).sort((x, y) => y[0].duration - x[0].duration || x[1] - y[1]).slice(0, keep);
  const chosen = new Set(ranked.map(([n]) => n));
  return notes.filter((n) => chosen.has(n));
}

function varyMelodic(base, mode, { a, draw, length, d, chordal, step, root }) {
  if (mode === 'breakdown') {
    const keep = Math.max(1, Math.round(base.length * (0.6 - 0.35 * a)));
    const notes = longestNotes(base, keep).map((n) => ({ ...n, duration: Math.max(1, n.duration), velocity: Math.round(n.velocity * 0.85) }));
    return { notes, summary: 'Thinned to its longest notes, held longer and softer.' };
  }
  if (mode === 'build') {
    const rising = base.map((n) => {
      const b = n.start / Math.max(1, length);
      const pitch = !chordal && b > 0.5 ? step(n.pitch, Math.round(2 * a)) : n.pitch;
      return { ...n, pitch, velocity: clamp(Math.round(n.velocity * (0.85 + 0.35 * b)), 1, 127) };
    });
    const notes = [];
    for (const n of rising) {
      if (n.start >= d - EPS && n.duration >= 0.5 - EPS) {
        const half = n.duration / 2;
        notes.push({ ...n, duration: half });
        if (draw() < a) notes.push({ ...n, start: n.start + half, duration: half });
      } else {
        notes.push(n);
      }
    }
    return {
      notes,
      summary: chordal ? 'The chords rise in velocity and split into eighths in the last bar.'
        : 'The line climbs the scale and gets louder, splitting into shorter notes at the end.',
    };
  }
  const variation = mode === 'variation';
  if (chordal) {
    if (!variation) return { notes: base, summary: 'The progression carries on.' };
    const groups = new Map();
    for (const n of base) {
      const at = Math.round(n.start * 1000) / 1000;
      if (!groups.has(at)) groups.set(at, []);
      groups.get(at).push(n);
    }
    const lowered = new Set();
    [...groups.values()].forEach((group, i) => {
      if (i % 2 === 1 && group.length >= 3 && draw() < 0.4 + 0.6 * a) {
        lowered.add(group.reduce((top, n) => (n.pitch > top.pitch ? n : top)));
      }
    });
    return { notes: base.map((n) => (lowered.has(n) ? { ...n, pitch: n.pitch - 12 } : n)), summary: 'The same chords re-voiced on alternate hits.' };
  }
  const chance = variation ? 0.45 * a : 0.7 * a;
  let notes = base.map((n) => {
    if (!variation && n.start < d - EPS) return n;
    // At amount 0 not even a draw of exactly 0 changes a note.
    if (!(draw() <= chance && chance > 0)) return n;
    const dir = draw() < 0.5 ? 1 : -1;
    const size = draw() < 0.15 ? 7 : 1;
    return { ...n, pitch: step(n.pitch, dir * size) };
  });
  if (variation) {
    notes = notes.map((n) => (draw() < 0.15 * a && n.start >= 0.5 - EPS ? { ...n, start: n.start - 0.5 } : n));
    return { notes, summary: 'Neighbour tones and an occasional leap on a share of the notes, a few pushed an eighth early.' };
  }
  const lastBar = notes.filter((n) => n.start >= d - EPS);
  if (lastBar.length) {
    const last = lastBar.reduce((late, n) => (n.start >= late.start ? n : late));
    const home = new Set([pitchClass(root), pitchClass(root + 7)]);
    let landed = last.pitch;
    for (const off of [0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6]) {
      if (home.has(pitchClass(last.pitch + off))) {
        landed = last.pitch + off;
        break;
      }
    }
    notes = notes.map((n) => (n === last ? { ...n, pitch: landed } : n));
  }
  return { notes, summary: 'Carries on, with the last bar varied and landing on the root or fifth.' };
}

export function varySection(notes, options = {}) {
  const a = clamp(orDefault(options.amount, 0), 0, 1);
  const seed = orDefault(options.seed, 5);
  const draw = xorshiftDecimal(seed);
  const bar = orDefault(options.beatsPerBar, 4);
  const sourceLength = orDefault(options.sourceLength, Math.max(bar, Math.ceil(notesEnd(notes) / bar) * bar));
  const length = orDefault(options.length, sourceLength);
  const d = Math.max(0, length - bar);
  if (!notes || notes.length === 0) return { notes: [], summary: 'The section is empty on this track.' };
  // The section is sourceLength long: a note starting after it would be
  // tiled on top of its own copy.
  const section = notes.filter((n) => n.start < sourceLength - EPS);
  const base = length < sourceLength ? tailNotes(notes, sourceLength, length) : repeatNotes(section, sourceLength, length);
  const root = orDefault(options.root, 0);
  const scale = options.scale ?? [];
  const context = { a, draw, seed, length, bar, d, root, step: (p, k) => scaleStep(p, k, scale, root) };
  const varied = options.kit
    ? varyDrums(base, options.mode, { ...context, kit: options.kit })
    : varyMelodic(base, options.mode, { ...context, chordal: isChordal(notes) });
  return { notes: withoutDoubles(cleanNotes(varied.notes.map(clampNote), length)), summary: varied.summary };
}
