import { describe, expect, it } from 'vitest';
import { expectPlayable, randomChordClip, randomMelody } from '../../testing/randomClips.js';
import { xorshift32 } from '../noteHelpers.js';
import { pitchClass } from '../notes.js';
import { scaleById, scales } from '../scales.js';
import { arpFigures, generateArp } from './arp.js';
import { bassPatterns, generateBass } from './bass.js';
import { chordAt, chordSegments, defaultLoop } from './chordSource.js';
import { generateLead, leadPatterns, leadRhythms } from './lead.js';
import { ornamentMelody, ornaments } from './ornaments.js';
import { generateRiser, rampPoints, smoothJoin } from './ramps.js';

const C = scaleById('major').steps;
const A_MINOR = scaleById('minor').steps;
const ARP_MODES = ['up', 'down', 'updown', 'downup', 'random', 'asplayed', ...arpFigures.map((f) => f.id)];
const brief = (notes) => notes.map((n) => [n.pitch, +n.start.toFixed(4), +n.duration.toFixed(4), n.velocity]);
const chordNote = (pitch, start, duration) => ({ pitch, start, duration, velocity: 90, mute: false });
const block = (pitches, start, duration) => pitches.map((p) => chordNote(p, start, duration));

// Chords of odd lengths, so a figure that ran on would start a new chord mid-cycle.
const CHANGES = [...block([60, 64, 67], 0, 1.25), ...block([57, 60, 64, 67], 1.25, 1.5), ...block([53, 57, 60], 2.75, 2), ...block([55, 59, 62, 65], 4.75, 1.25)];

const SEEDS = Array.from({ length: 12 }, (_, i) => i + 1);

function randomRuns(seed) {
  const draw = xorshift32(seed * 7);
  const source = randomChordClip(seed, 6);
  const segments = chordSegments(source);
  const length = 4 + Math.floor(draw() * 20);
  const melody = randomMelody(seed);
  return {
    length,
    arp: ARP_MODES.map((mode) => [generateArp, source, {
      mode, rate: [0.125, 1 / 6, 0.25, 0.5, 8][seed % 5], octaves: draw() * 4, gate: draw(), swing: draw(), accent: draw(), feel: draw(), length, seed,
    }]),
    lead: leadPatterns.flatMap((p) => ['pattern', ...Object.keys(leadRhythms)].map((rhythm) => [generateLead, segments, {
      pattern: p.id, rhythm, centre: 48 + seed * 4, gate: draw(), double: ['none', 'third', 'octave'][seed % 3], feel: draw(), seed, length, root: seed % 12, scale: A_MINOR,
    }])),
    bass: bassPatterns.map((p) => [generateBass, segments, { pattern: p.id, centre: [34, 41, 50, 120][seed % 4], gate: draw(), feel: draw(), seed, length, root: 2, scale: C }]),
    ornament: ornaments.map((o) => [(notes, options) => ornamentMelody(notes, options).notes, melody, {
      kind: o.id, rate: [0.125, 0.25, 1 / 6][seed % 3], amount: 0.8, seed, length, root: 0, scale: C,
    }]),
  };
}

describe('every melodic generator on random input', () => {
  it.each(['arp', 'lead', 'bass', 'ornament'])('%s writes playable, sorted notes inside the clip, the same for the same seed', (kind) => {
    for (const seed of SEEDS) {
      const runs = randomRuns(seed);
      for (const [generate, input, options] of runs[kind]) {
        const notes = generate(input, options);
        expectPlayable(expect, notes, runs.length);
        expect(generate(input, options)).toEqual(notes);
      }
    }
  });
});

describe('generateArp', () => {
  it('plays only tones of the chord sounding under each note', () => {
    for (const mode of ARP_MODES) {
      for (const source of [CHANGES, randomChordClip(3, 8)]) {
        for (const n of generateArp(source, { mode, rate: 0.25, octaves: 2, gate: 0.5, feel: 0.4, seed: 4 })) {
          const under = chordAt(source, n.start);
          expect(under.map(pitchClass)).toContain(pitchClass(n.pitch));
          expect(n.pitch).toBeGreaterThanOrEqual(Math.min(...under));
        }
      }
    }
  });

  it.each([
    ['up', (chord) => Math.min(...chord)],
    ['down', (chord) => Math.max(...chord) + 12],
    ['seesaw', (chord) => Math.min(...chord)],
    ['harp', (chord) => Math.min(...chord)],
  ])('starts its %s figure afresh at each chord change', (mode, first) => {
    const notes = generateArp(CHANGES, { mode, rate: 0.25, octaves: 1, gate: 0.5, feel: 0, seed: 1 });
    for (const change of [0, 1.25, 2.75, 4.75]) {
      expect(notes.find((n) => n.start === change).pitch).toBe(first(chordAt(CHANGES, change)));
    }
  });

  it('bounces only a sequence of more than two notes', () => {
    const two = generateArp([], { mode: 'updown', rate: 1, octaves: 0, length: 4, feel: 0 }, [60, 67]);
    expect(two.map((n) => n.pitch)).toEqual([60, 67, 60, 67]);
    const three = generateArp([], { mode: 'updown', rate: 1, octaves: 0, length: 4, feel: 0 }, [60, 64, 67]);
    expect(three.map((n) => n.pitch)).toEqual([60, 64, 67, 64]);
  });

  it('clamps the rate and rounds the octaves', () => {
    expect(generateArp([], { rate: 8, length: 8, octaves: 0, feel: 0 }, [60]).map((n) => n.start)).toEqual([0, 4]);
    const pitches = generateArp([], { rate: 0.25, length: 4, octaves: 2.6, feel: 0 }, [60]).map((n) => n.pitch);
    expect(pitches.slice(0, 5)).toEqual([60, 72, 84, 96, 60]);
  });

  it('writes nothing with neither source nor held chord, and fills the source to whole bars', () => {
    expect(generateArp([], { rate: 0.25 })).toEqual([]);
    const notes = generateArp(block([60, 64, 67], 0, 5), { rate: 1, feel: 0, octaves: 0 });
    expect(notes.map((n) => n.start)).toEqual([0, 1, 2, 3, 4]);
  });

  it('takes 0 swing, accent and feel as none, not as the defaults', () => {
    const notes = generateArp([], { rate: 0.5, length: 2, octaves: 0, swing: 0, accent: 0, feel: 0 }, [60, 64]);
    expect(notes.map((n) => [n.start, n.velocity])).toEqual([[0, 100], [0.5, 100], [1, 100], [1.5, 100]]);
    const swung = generateArp([], { rate: 0.5, length: 2, octaves: 0, swing: 1, accent: 1, feel: 0 }, [60, 64]);
    expect(swung.map((n) => [n.start, n.velocity])).toEqual([[0, 92], [0.75, 65], [1, 92], [1.75, 65]]);
  });

  it('keeps its draw order (golden)', () => {
    expect(brief(generateArp([], { mode: 'updown', rate: 0.5, octaves: 1, gate: 0.5, length: 4, seed: 2 }, [60, 64, 67]))).toEqual([
      [60, 0, 0.25, 94], [64, 0.5, 0.25, 87], [67, 1, 0.25, 97], [72, 1.5, 0.25, 84], [76, 2, 0.25, 98], [79, 2.5, 0.25, 84], [76, 3, 0.25, 96], [72, 3.5, 0.25, 84],
    ]);
  });
});

describe('generateLead', () => {
  const loop = defaultLoop(0, C, 2);

  it('holds the tone every chord shares for the one-note lead', () => {
    const shared = [...block([60, 64, 67], 0, 4), ...block([57, 60, 64], 4, 4), ...block([52, 55, 59], 8, 4), ...block([60, 64, 67], 12, 4)];
    const notes = generateLead(chordSegments(shared), { pattern: 'onenote', root: 0, scale: C, feel: 0 });
    expect(new Set(notes.map((n) => n.pitch))).toEqual(new Set([76]));
  });

  it('steps down the scale from a high chord tone, loud on each chord', () => {
    const notes = generateLead(loop, { pattern: 'descend', root: 0, scale: C, feel: 0 });
    expect(notes.slice(0, 6).map((n) => n.pitch)).toEqual([76, 74, 72, 71, 69, 67]);
    expect(notes.filter((n) => n.velocity === 104).map((n) => n.start)).toEqual([0, 4]);
  });

  it('doubles a third or an octave under', () => {
    const plain = generateLead(loop, { pattern: 'descend', root: 0, scale: C, feel: 0 });
    const octave = generateLead(loop, { pattern: 'descend', root: 0, scale: C, feel: 0, double: 'octave' });
    expect(octave).toHaveLength(plain.length * 2);
    expect(octave.filter((n) => n.start === 0).map((n) => [n.pitch, n.velocity])).toEqual([[64, 94], [76, 104]]);
  });

  it('resolves the half-step trick up into the next chord', () => {
    const notes = generateLead(loop, { pattern: 'halfstep', root: 0, scale: C, feel: 0 });
    const beforeChange = notes.filter((n) => n.start < 4).at(-1);
    expect([7, 11, 2]).toContain(pitchClass(beforeChange.pitch + 1));
  });

  it('writes nothing without segments and takes 0 feel as none', () => {
    expect(generateLead([], { pattern: 'descend' })).toEqual([]);
    const notes = generateLead(loop, { pattern: 'descend', root: 0, scale: C, feel: 0 });
    expect(new Set(notes.map((n) => n.velocity))).toEqual(new Set([104, 92]));
  });

  it('keeps its draw order (golden)', () => {
    expect(brief(generateLead(loop, { pattern: 'descend', root: 0, scale: C, seed: 2, length: 4 }))).toEqual([
      [76, 0, 0.85, 101], [74, 1, 0.425, 91], [72, 1.5, 0.425, 88], [71, 2, 0.85, 89], [69, 3, 0.425, 88], [67, 3.5, 0.5, 85],
    ]);
  });
});

describe('generateBass', () => {
  it('walks into a root nine semitones below by landing a semitone above it', () => {
    const segments = [{ start: 0, duration: 4, pitches: [57, 60, 64], tones: [9, 0, 4], root: 9 }, { start: 4, duration: 4, pitches: [48, 52, 55], tones: [0, 4, 7], root: 0 }];
    const notes = generateBass(segments, { pattern: 'walking', root: 0, scale: C, feel: 0 });
    expect(notes.filter((n) => n.start < 4).map((n) => n.pitch)).toEqual([45, 43, 41, 37]);
  });

  it('plays the root in the register around its centre', () => {
    for (const centre of [34, 41, 50]) {
      const notes = generateBass(defaultLoop(0, C, 4), { pattern: 'sub', centre, feel: 0 });
      expect(notes.map((n) => pitchClass(n.pitch))).toEqual([0, 7, 9, 5]);
      for (const n of notes) expect(n.pitch >= centre - 6 && n.pitch <= centre + 5).toBe(true);
    }
  });

  it.each([[4, '4/4'], [3, '3/4'], [3, '6/8'], [3.5, '7/8'], [5, '5/4']])('ends every note by the next chord in %s beats a bar (%s)', (bpb) => {
    const faults = [];
    for (const scale of scales) {
      const segments = defaultLoop(9, scale.steps, 4, bpb);
      for (const { id } of bassPatterns) {
        for (const n of generateBass(segments, { pattern: id, beatsPerBar: bpb, length: 4 * bpb, root: 9, scale: scale.steps, seed: 3 })) {
          const seg = segments.find((g) => n.start >= g.start - 1e-9 && n.start < g.start + g.duration - 1e-9);
          if (n.start + n.duration > seg.start + seg.duration + 1e-9) faults.push(`${scale.id} ${id} ${n.pitch}@${n.start}`);
        }
      }
    }
    expect(faults).toEqual([]);
  });

  it('takes 0 feel as none and writes nothing without segments', () => {
    const notes = generateBass(defaultLoop(0, C, 1), { pattern: 'root', feel: 0 });
    expect(brief(notes)).toEqual([[36, 0, 3.4, 108]]);
    expect(generateBass([], {})).toEqual([]);
  });

  it('keeps its draw order (golden)', () => {
    expect(brief(generateBass(defaultLoop(0, C, 2), { pattern: 'walking', root: 0, scale: C, seed: 2 }))).toEqual([
      [36, 0, 0.85, 104], [38, 1, 0.85, 95], [40, 2, 0.85, 91], [42, 3, 0.85, 92], [43, 4, 0.85, 105], [45, 5, 0.85, 95], [43, 6, 0.85, 92], [45, 7, 0.85, 92],
    ]);
  });
});

describe('ornamentMelody', () => {
  const melody = [chordNote(64, 0, 1), chordNote(67, 1, 0.5), chordNote(60, 1, 0.5), chordNote(65, 1.5, 0.4)];

  it('decorates only the top line and only notes of at least four ornament lengths', () => {
    const { notes, count } = ornamentMelody(melody, { kind: 'trill', rate: 0.125, amount: 1, root: 0, scale: C, length: 2 });
    expect(count).toBe(2);
    expect(notes.filter((n) => n.pitch === 60)).toHaveLength(1);
    expect(notes.filter((n) => n.start >= 1.5).map((n) => [n.pitch, n.duration])).toEqual([[65, 0.4]]);
  });

  it('decorates nothing at amount 0', () => {
    const { notes, count } = ornamentMelody(melody, { kind: 'turn', rate: 0.125, amount: 0, root: 0, scale: C, length: 2 });
    expect(count).toBe(0);
    expect(brief(notes)).toEqual(brief([...melody].sort((a, b) => a.start - b.start || a.pitch - b.pitch)));
  });

  it('runs divisions by step to the next melody note', () => {
    const line = [chordNote(60, 0, 1), chordNote(65, 1, 1)];
    const { notes } = ornamentMelody(line, { kind: 'divisions', rate: 0.25, amount: 1, root: 0, scale: C, length: 2 });
    expect(notes.filter((n) => n.start < 1).map((n) => n.pitch)).toEqual([60, 62, 64, 65]);
  });

  it('keeps its draw order (golden)', () => {
    const { notes } = ornamentMelody(melody.slice(0, 2), { kind: 'trill', rate: 0.125, amount: 1, root: 0, scale: C, length: 2, seed: 3 });
    expect(brief(notes)).toEqual([
      [65, 0, 0.115, 90], [64, 0.125, 0.115, 77], [65, 0.25, 0.115, 77], [64, 0.375, 0.115, 77], [64, 0.5, 0.5, 90],
      [69, 1, 0.115, 90], [67, 1.125, 0.115, 77], [67, 1.25, 0.25, 90],
    ]);
  });
});

describe('the riser and the joins', () => {
  it('holds one note for the run-up and opens the filter along a curve', () => {
    const short = generateRiser({ bars: 0.1 });
    expect(short.length).toBe(1);
    expect(brief(short.notes)).toEqual([[60, 0, 1, 110]]);
    const { ramps, length } = generateRiser({ bars: 4, pitch: 48 });
    expect(length).toBe(16);
    expect(ramps[0].parameter).toBe('Frequency');
    expect(ramps[0].points).toHaveLength(9);
    expect(ramps[0].points[0]).toEqual([0, 200]);
    expect(ramps[0].points[8]).toEqual([16, 16000]);
    expect(ramps[0].points[4]).toEqual([8, 200 + 15800 * 0.25]);
  });

  it('joins with an S-curve, clamping its span to 32 beats a side', () => {
    const [ramp] = smoothJoin({ before: 40, after: 2, moves: [{ parameter: 'Frequency', from: 0.2, to: 0.8 }] });
    expect(ramp.points.map(([x]) => x)).toEqual([0, 4.25, 8.5, 12.75, 17, 21.25, 25.5, 29.75, 34]);
    expect(ramp.points[0][1]).toBe(0.2);
    expect(ramp.points[4][1]).toBeCloseTo(0.5, 12);
    expect(ramp.points[8][1]).toBeCloseTo(0.8, 12);
    expect(rampPoints(0, 1, 2, 1, 3)).toEqual([[0, 0], [1, 0.5], [2, 1]]);
  });
});
