// Arpeggios: plain up/down modes and the player's figures, following the chord
// that sounds in the source at each step.
import { clamp, cleanNotes, humanise, xorshift32 } from '../noteHelpers.js';
import { chordCursor } from './chordSource.js';
import { EPS, makeNote, notesEnd, orDefault } from './options.js';

const range = (from, to) => Array.from({ length: Math.max(0, to - from + 1) }, (_, i) => from + i);

const figure = (id, label, style, hint, cycle) => Object.freeze({ id, label, style, hint, cycle });

// Each cycle lists indices into the note pool for a chord of n notes.
export const arpFigures = Object.freeze([
  figure('seesaw', 'Seesaw bass', 'Classical', 'Low, high, middle, high: the left hand of the classical sonata.',
    (n) => [0, Math.max(n - 1, 2), Math.max(1, Math.floor((n - 1) / 2)), Math.max(n - 1, 2)]),
  figure('prelude', 'Keyboard prelude', 'Baroque', 'Bass, tenor, then the three upper notes twice: the broken-chord prelude figure.',
    () => [0, 1, 2, 3, 4, 2, 3, 4, 0, 1, 2, 3, 4, 2, 3, 4]),
  figure('murky', 'Murky bass', 'Baroque', 'The root and its octave in turn under the harmony.', (n) => [0, n]),
  figure('thirds', 'Broken thirds', 'Baroque', 'Up in overlapping pairs (1 3, 2 4, 3 5): the keyboard exercise in every suite.',
    (n) => range(0, n).flatMap((i) => [i, i + 2])),
  figure('pedal', 'Pedal figure', 'Baroque', 'Every other note returns to the low pedal: the baroque string bariolage.',
    (n) => [0, 1, 0, 2, 0, Math.max(3, n), 0, 2]),
  figure('fingerpick', 'Fingerpicking', 'Guitar', 'Thumb alternates the bass on the beat, fingers pick the top strings between.',
    (n) => [0, n + 1, 1, n, 0, n + 1, 1, n]),
  figure('harp', 'Harp ripple', 'Harp', 'Up two octaves and back, every string of the chord.',
    (n) => [...range(0, 2 * n), ...range(1, 2 * n - 1).reverse()]),
  figure('tremolo', 'Tremolo', 'Marimba, santoor', 'Two mallets on the top two notes in turn, as fast as the rate.', (n) => [n - 1, n - 2]),
  figure('additive', 'Additive', 'Minimal', '1 2, 1 2 3, 1 2 3 4…: the figure grows a note at a time.',
    (n) => range(1, n).flatMap((g) => range(0, g))),
]);

const figuresById = new Map(arpFigures.map((f) => [f.id, f]));

const withOctaves = (pitches, octaves) => range(0, octaves).flatMap((k) => pitches.map((p) => p + 12 * k));
const bounce = (seq) => (seq.length > 2 ? [...seq, ...seq.slice(1, -1).reverse()] : seq);

// The notes one step of the arp cycles through, for the chord under it.
export function arpSequence(chord, mode, octaves, firstHeard = null) {
  const ascending = [...chord].sort((a, b) => a - b);
  const fig = figuresById.get(mode);
  if (fig) {
    const pool = withOctaves(ascending, octaves);
    return fig.cycle(ascending.length).map((i) => {
      const j = Math.max(0, i);
      return pool[j % pool.length] + 12 * Math.floor(j / pool.length);
    });
  }
  const base = mode === 'asplayed' && firstHeard
    ? [...chord].sort((a, b) => (firstHeard.get(a) ?? 0) - (firstHeard.get(b) ?? 0) || a - b)
    : ascending;
  const seq = withOctaves(base, octaves);
  if (mode === 'down') return seq.reverse();
  if (mode === 'updown') return bounce(seq);
  if (mode === 'downup') return bounce(seq.reverse());
  return seq;
}

const samePitches = (a, b) => a === b || (a !== null && a.length === b.length && a.every((p, i) => p === b[i]));

export function generateArp(notes, options = {}, held = []) {
  const rate = clamp(orDefault(options.rate, 0.25), 0.0625, 4);
  const gate = clamp(orDefault(options.gate, 0.8), 0.05, 1);
  const octaves = clamp(Math.round(orDefault(options.octaves, 1)), 0, 4);
  const swing = clamp(orDefault(options.swing, 0), 0, 1);
  const accent = clamp(orDefault(options.accent, 0.3), 0, 1);
  const seed = orDefault(options.seed, 1);
  const mode = options.mode ?? 'up';
  const draw = xorshift32(seed);
  const length = orDefault(options.length, notes.length ? Math.max(1, Math.ceil(notesEnd(notes) / 4) * 4) : 4);
  const firstHeard = new Map();
  for (const n of notes) if (!(firstHeard.get(n.pitch) <= n.start)) firstHeard.set(n.pitch, n.start);
  const chordAt = chordCursor(notes);
  const out = [];
  // A clip repeats its chords; each distinct chord's sequence is worked out once.
  const sequences = new Map();
  let previous = null;
  let previousChord = null;
  let counter = 0;
  for (let w = 0; w * rate < length - 0.000000001; w += 1) {
    const t = w * rate;
    const chord = notes.length ? chordAt(t) : held;
    if (chord.length === 0) {
      previous = null;
      previousChord = null;
      continue;
    }
    let seq = previous;
    if (!samePitches(previousChord, chord)) {
      const key = chord.join(' ');
      seq = sequences.get(key);
      if (!seq) {
        seq = arpSequence(chord, mode, octaves, firstHeard);
        sequences.set(key, seq);
      }
    }
    if (!samePitches(previous, seq)) counter = 0;
    previous = seq;
    previousChord = chord;
    const pitch = mode === 'random' ? seq[Math.floor(draw() * seq.length)] : seq[counter % seq.length];
    counter += 1;
    const onBeat = Math.abs(t - Math.round(t)) < EPS;
    const velocity = 100 * (1 - 0.35 * accent) + (onBeat ? 27 * accent : 0);
    out.push(makeNote(pitch, t + (w % 2 === 1 ? swing * rate * 0.5 : 0), rate * gate, velocity));
  }
  return cleanNotes(humanise(out, orDefault(options.feel, 0.3), { seed: seed + 101 }), length);
}
