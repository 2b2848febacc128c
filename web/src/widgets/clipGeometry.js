// The clip preview's layout as plain numbers: pitch rows, time lines, note
// bars and ruler texts in a drawing 600 units wide.
import { isBlackKey, noteName, pitchClass } from '../music/notes.js';

export const ROLL_WIDTH = 600;
export const DEFAULT_MEASURED_HEIGHT = 88;

export function laneName(lanes, pitch) {
  if (!lanes) return undefined;
  const name = lanes instanceof Map ? lanes.get(pitch) : lanes[pitch];
  return typeof name === 'string' && name !== '' ? name : undefined;
}

// A measured height of 0 counts as the default; a change of a pixel or less
// is not worth a new layout.
export function nextMeasuredHeight(last, measured) {
  const value = measured > 0 ? measured : DEFAULT_MEASURED_HEIGHT;
  return Math.abs(value - last) <= 1 ? last : value;
}

export function pitchRange(notes, { keys = false, padColumn = false, measuredHeight = DEFAULT_MEASURED_HEIGHT } = {}) {
  let lo = 48;
  let hi = 72;
  if (notes.length > 0) {
    const pitches = notes.map((note) => note.pitch);
    lo = Math.max(0, Math.min(...pitches) - 1);
    hi = Math.min(127, Math.max(Math.max(...pitches) + 1, lo + 7));
  }
  if (keys && !padColumn) {
    const wanted = Math.floor(measuredHeight / 18);
    while (hi - lo + 1 < wanted && (lo > 0 || hi < 127)) {
      if (hi < 127) hi += 1;
      if (hi - lo + 1 < wanted && lo > 0) lo -= 1;
    }
  }
  return { lo, hi };
}

// One entry per row, top first: {pitch (null for a pad column's filler), dark}.
export function pitchRows(notes, range, padColumn) {
  if (padColumn) {
    const distinct = [...new Set(notes.map((note) => note.pitch))].sort((a, b) => b - a);
    const rows = distinct.map((pitch) => ({ pitch }));
    while (rows.length < 4) rows.push({ pitch: null });
    return rows.map((row, index) => ({ ...row, dark: index % 2 === 1 }));
  }
  const rows = [];
  for (let pitch = range.hi; pitch >= range.lo; pitch--) rows.push({ pitch, dark: isBlackKey(pitch) });
  return rows;
}

export function beatToX(beat, length) {
  return (beat / Math.max(0.000001, length)) * ROLL_WIDTH;
}

export function barCount(length, beatsPerBar) {
  return Math.max(1, Math.ceil(length / beatsPerBar));
}

export function beatLines(length, beatsPerBar) {
  const total = barCount(length, beatsPerBar) * beatsPerBar;
  const lines = [];
  for (let beat = 0; beat <= total; beat++) {
    lines.push({ beat, x: beatToX(beat, length), bar: beat % beatsPerBar === 0 });
  }
  return lines;
}

function fixed2(value) {
  return Number(value).toFixed(2);
}

export function noteBars(notes, rows, { length, height, padColumn = false, lanes }) {
  const rowHeight = height / rows.length;
  const rowOf = new Map(rows.map((row, index) => [row.pitch, index]));
  const full = Math.max(1.5, rowHeight - 1.5);
  return notes.filter((note) => rowOf.has(note.pitch)).map((note) => {
    const velocity = Number.isFinite(note.velocity) ? note.velocity : 100;
    const strength = velocity / 127;
    const barHeight = padColumn ? Math.max(1.5, full * (0.25 + 0.75 * strength)) : full;
    const top = rowOf.get(note.pitch) * rowHeight + (rowHeight - full) / 2;
    return {
      x: beatToX(note.start, length) + 0.5,
      width: Math.max(2, beatToX(note.duration, length) - 1),
      y: top + (full - barHeight),
      height: barHeight,
      opacity: padColumn ? 0.7 + 0.3 * strength : 0.45 + 0.55 * strength,
      muted: note.mute === true,
      title: `${laneName(lanes, note.pitch) ?? noteName(note.pitch)} at ${fixed2(note.start)} for ${fixed2(note.duration)} beats, velocity ${velocity}`,
    };
  });
}

// Ruler texts as positions in percent of the width. Segment labels go on a
// line of their own under the bar numbers, each no wider than its segment,
// so neither the numbers nor the next label are drawn over.
export function rulerItems({ length, beatsPerBar, segments = [], marks = [], chordLane = false }) {
  const items = [];
  const bars = barCount(length, beatsPerBar);
  for (let bar = 0; bar < bars; bar++) {
    const beat = bar * beatsPerBar;
    if (marks.some((mark) => Math.abs(mark.beat - beat) <= 0.01)) continue;
    items.push({ kind: 'bar', text: String(bar + 1), left: (beatToX(beat, length) / ROLL_WIDTH) * 100 });
  }
  if (!chordLane) {
    for (const segment of segments) {
      items.push({
        kind: 'segment',
        text: segment.label,
        left: (beatToX(segment.start, length) / ROLL_WIDTH) * 100,
        width: (beatToX(segment.length, length) / ROLL_WIDTH) * 100,
      });
    }
  }
  for (const mark of marks) {
    items.push({ kind: 'mark', text: mark.label, left: (beatToX(mark.beat, length) / ROLL_WIDTH) * 100 });
  }
  return items;
}

// Lane labels going down the named pitches, each at least 11 pixels below
// the last one placed; positions in pixels of the measured box.
export function laneLabels(rows, lanes, measuredHeight) {
  const perRow = measuredHeight / rows.length;
  const labels = [];
  let lastY = -Infinity;
  rows.forEach((row, index) => {
    const name = row.pitch === null ? undefined : laneName(lanes, row.pitch);
    if (!name) return;
    const y = (index + 0.5) * perRow;
    if (y - lastY < 11) return;
    labels.push({ pitch: row.pitch, name, y });
    lastY = y;
  });
  return labels;
}

export function usedPitches(notes) {
  return new Set(notes.filter((note) => note.mute !== true).map((note) => note.pitch));
}

export function isC(pitch) {
  return pitchClass(pitch) === 0;
}
