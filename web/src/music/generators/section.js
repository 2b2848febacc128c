// Section tools: a decimal draw, tiling a section, taking its tail, and telling
// a chord part from a line.
import { xorshiftStep } from '../noteHelpers.js';
import { EPS } from './options.js';

export function xorshiftDecimal(seed) {
  let x = Number(seed) >>> 0 || 1;
  return () => {
    x = xorshiftStep(x);
    return (x % 10000) / 10000;
  };
}

export function repeatNotes(notes, period, length) {
  if (!(period > 0) || notes.length === 0) return [];
  const earliest = Math.min(...notes.map((n) => n.start));
  const out = [];
  for (let k = 0; earliest + k * period < length - EPS; k += 1) {
    for (const n of notes) {
      const start = n.start + k * period;
      if (start < length - EPS) out.push({ ...n, start });
    }
  }
  return out;
}

export function tailNotes(notes, sourceLength, length) {
  const from = sourceLength - length;
  const out = [];
  for (const n of notes) {
    const end = n.start + n.duration;
    if (!(end > from + EPS && n.start < sourceLength - EPS)) continue;
    const start = Math.max(n.start, from);
    out.push({ ...n, start: start - from, duration: Math.min(end, sourceLength) - start });
  }
  return out;
}

export function isChordal(notes) {
  const counts = new Map();
  for (const n of notes) {
    const at = Math.round(n.start * 1000) / 1000;
    counts.set(at, (counts.get(at) ?? 0) + 1);
  }
  let stacked = 0;
  for (const c of counts.values()) if (c >= 3) stacked += 1;
  return counts.size > 0 && stacked >= Math.max(1, counts.size / 3);
}
