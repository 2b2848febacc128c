// Rewrites of a progression's symbols (sevenths, relatives, borrowed chords,
// secondary dominants, a turnaround) and the pushed, anticipated changes.
import { diatonicChords } from './diatonic.js';
import { byStartThenPitch } from './noteHelpers.js';
import { joinSymbol, splitSymbol } from './progressions.js';
import { parseRoman, readRoman } from './roman.js';
import { countsAsMinor } from './scales.js';
import { labelled } from './labelled.js';

export const variations = Object.freeze([
  labelled('original', 'Original', 'The progression as written.'),
  labelled('sevenths', '7ths', 'Every chord a seventh: warmer, jazzier, softer edges.'),
  labelled('relative', 'Relatives', 'Every other chord swapped for the one a third below: same mood, new colour.'),
  labelled('borrowed', 'Borrowed', 'Chords from the parallel key: a minor iv or a flat VI in major, the major V in minor.'),
  labelled('secondary', 'Secondary', 'The dominant of the next chord on the way into it: pull and momentum.'),
  labelled('turnaround', 'Turnaround', 'The last chord becomes V7, so the loop leans back to the top.'),
  labelled('pushed', 'Pushed', 'The chord changes land an eighth early: anticipation, groove.'),
]);

function seventh(chord) {
  if (chord.includes('/')) return chord;
  const parts = readRoman(chord);
  if (!parts || parts.figure || (parts.mark !== '' && parts.mark !== '°')) return chord;
  const base = parts.accidental + parts.numeral;
  if (parts.mark === '°') return `${base}ø7`;
  if (parts.lower) return `${base}7`;
  return `${base}${parts.numeral === 'V' && !parts.accidental ? '7' : 'maj7'}`;
}

const BORROWED_IN_MINOR = { v: 'V7', iv: 'IV', v7: 'V7' };
const BORROWED_IN_MAJOR = { IV: 'iv', vi: 'bVI', iii: 'bIII' };

const isDiminished = (chord) => chord.quality === 'dim' || chord.quality === 'm7b5';

export function applyVariation(chords, variationId, key, scale, beatsPerChord) {
  const items = chords.map((symbol) => {
    const { chord, beats } = splitSymbol(symbol);
    return { symbol, chord, beats: beats ?? beatsPerChord };
  });
  const write = (chord, beats) => joinSymbol(chord, beats, beatsPerChord);
  const minor = countsAsMinor(scale);
  switch (variationId) {
    case 'sevenths':
      return items.map((it) => {
        const changed = seventh(it.chord);
        return changed === it.chord ? it.symbol : write(changed, it.beats);
      });
    case 'relative': {
      const triads = diatonicChords(key, scale);
      if (triads.length !== 7) return [...chords];
      return items.map((it, i) => {
        const parsed = i % 2 === 1 ? parseRoman(it.chord, key, scale) : null;
        if (!parsed || parsed.degree < 1 || parsed.degree > 7) return it.symbol;
        return write(triads[(parsed.degree - 1 + 5) % 7].roman, it.beats);
      });
    }
    case 'borrowed': {
      const table = minor ? BORROWED_IN_MINOR : BORROWED_IN_MAJOR;
      let matched = false;
      const out = items.map((it) => {
        if (!Object.hasOwn(table, it.chord)) return it.symbol;
        matched = true;
        return write(table[it.chord], it.beats);
      });
      if (!matched && items.length >= 2) {
        const it = items[items.length - 2];
        out[items.length - 2] = write(minor ? 'V7' : 'bVII', it.beats);
      }
      return out;
    }
    case 'secondary': {
      const out = [];
      items.forEach((it, i) => {
        const next = items[i + 1];
        const target = next && i % 2 === 0 && it.beats >= 2 ? parseRoman(next.chord, key, scale) : null;
        if (!target || isDiminished(target) || target.root === ((key % 12) + 12) % 12) {
          out.push(it.symbol);
          return;
        }
        const parts = readRoman(next.chord);
        const bare = parts ? parts.accidental + parts.numeral + parts.mark : next.chord;
        out.push(write(it.chord, it.beats / 2), write(`V7/${bare}`, it.beats / 2));
      });
      return out;
    }
    case 'turnaround': {
      if (items.length < 2) return [...chords];
      const last = items[items.length - 1];
      const out = items.map((it) => it.symbol);
      out[out.length - 1] = write(last.chord === 'V' || last.chord === 'V7' ? 'V7/V' : 'V7', last.beats);
      return out;
    }
    default:
      return [...chords];
  }
}

const EPS = 0.000001;

// Moves every chord change after the first earlier by the amount: the notes that
// start on it are pulled forward, and every note ends before the next change.
export function pushChanges(render, amount = 0.5) {
  const changes = render.voicings.slice(1).map((v) => v.start);
  const notes = render.notes.map((note) => {
    const onChange = changes.some((c) => Math.abs(note.start - c) < EPS);
    const start = onChange ? Math.max(0, note.start - amount) : note.start;
    let end = note.start + note.duration;
    // A pushed chord also gives way to the next pushed chord, so no two overlap.
    const next = changes.find((c) => c > note.start + EPS);
    if (next !== undefined) end = Math.min(end, next - amount);
    return { ...note, start, duration: Math.max(0.1, end - start) };
  });
  const last = render.voicings.length - 1;
  const voicings = render.voicings.map((v, i) => {
    const start = i > 0 ? Math.max(0, v.start - amount) : v.start;
    const end = i < last ? v.start + v.duration - amount : v.start + v.duration;
    return { ...v, start, duration: end - start };
  });
  return { ...render, voicings, notes: notes.sort(byStartThenPitch) };
}
