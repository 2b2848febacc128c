import { describe, expect, it } from 'vitest';
import { arc, expression, phrasesOf } from './expression.js';
import { pedalChanges, pedalEnvelope, pedalInNotes, pedalParameter } from './pedal.js';

const note = (pitch, start, duration, velocity = 90) => ({ pitch, start, duration, velocity });
const chord = (start, duration, pitches) => pitches.map((p) => note(p, start, duration));
const LINE = [note(67, 0, 1, 80), note(69, 1, 1, 84), note(71, 2, 2, 90), note(72, 5, 0.5, 70), note(74, 5.5, 0.5, 75), note(76, 6, 2, 96)];

describe('Expression', () => {
  it('cuts phrases at gaps over half a beat and at a bar line two bars in', () => {
    expect(phrasesOf(LINE).map((p) => [p.start, p.end, p.indices.length])).toEqual([[0, 4, 3], [5, 8, 3]]);
    const held = [note(60, 0, 4), note(62, 4, 4), note(64, 8, 4)];
    expect(phrasesOf(held).map((p) => p.start)).toEqual([0, 8]);
  });

  it('keeps every velocity at amount 0 and still draws the lanes', () => {
    const played = expression(LINE, { amount: 0, length: 8 });
    expect(played.notes.map((n) => n.velocity)).toEqual(LINE.map((n) => n.velocity));
    for (const lane of ['dynamics', 'expression', 'vibrato']) expect(played[lane].length).toBeGreaterThan(2);
  });

  it('gives the same velocities for a seed, other ones for another, within 1..127', () => {
    const once = expression(LINE, { seed: 4, length: 8, style: 'dramatic', amount: 1 }).notes.map((n) => n.velocity);
    expect(expression(LINE, { seed: 4, length: 8, style: 'dramatic', amount: 1 }).notes.map((n) => n.velocity)).toEqual(once);
    expect(expression(LINE, { seed: 5, length: 8, style: 'dramatic', amount: 1 }).notes.map((n) => n.velocity)).not.toEqual(once);
    expect(once.every((v) => v >= 1 && v <= 127)).toBe(true);
  });

  it('accents the bar line: the same phrase half a beat later plays its first note softer', () => {
    const phrase = (at) => [note(60, at, 0.5, 80), note(62, at + 1, 0.5, 80), note(64, at + 2, 0.5, 80)];
    const [onBar] = expression(phrase(0), { style: 'accented', amount: 1, length: 4 }).notes;
    const [offBeat] = expression(phrase(0.5), { style: 'accented', amount: 1, length: 4 }).notes;
    expect(onBar.velocity - offBeat.velocity).toBe(Math.round(16 * 1.2));
  });

  it('holds legato notes to the next start + 0.06 beat, not over gaps above a beat', () => {
    const played = expression([note(60, 0, 0.5), note(62, 1, 0.5), note(64, 3, 1)], { legato: true, length: 4 }).notes;
    expect(played.map((n) => n.duration)).toEqual([1.06, 0.5, 1]);
  });

  it('keeps the lanes in order, points at least 0.001 apart, values in 0..1; fine curves every quarter beat', () => {
    for (const fine of [false, true]) {
      const played = expression(LINE, { length: 8, fine, style: 'swell' });
      for (const lane of [played.dynamics, played.expression, played.vibrato]) {
        expect(lane.every((p, i) => i === 0 || p.time - lane[i - 1].time >= 0.001)).toBe(true);
        expect(lane.every((p) => p.value >= 0 && p.value <= 1 && p.time >= 0 && p.time <= 8.25)).toBe(true);
      }
      if (fine) expect(played.dynamics).toHaveLength(33);
    }
    expect(arc(0.5, true)).toBeCloseTo(0.5 ** 1.3, 9);
  });
});

describe('the sustain pedal', () => {
  const fourChords = [...chord(0, 4, [48, 52, 55]), ...chord(4, 4, [53, 57, 60]), ...chord(8, 4, [55, 59, 62]), ...chord(12, 4, [48, 52, 55])];

  it.each([
    ['four whole-note chords', fourChords, 'chords', 16, [0, 4, 8, 12]],
    ['two changes 0.25 beat apart keep the first', [...chord(0, 2, [48, 52, 55]), ...chord(2, 0.25, [50, 53, 57]), ...chord(2.25, 1.75, [52, 55, 59])], 'chords', 4, [0, 2]],
    ['a new bass under the same chord', [...chord(0, 2, [48, 52, 55]), note(43, 2, 2), ...chord(2, 2, [52, 55])], 'chords', 4, [0, 2]],
    ['bars', fourChords, 'bars', 16, [0, 4, 8, 12]],
    ['half bars', fourChords, 'half_bars', 6, [0, 2, 4]],
    ['beats', fourChords, 'beats', 3, [0, 1, 2]],
  ])('%s', (_, notes, mode, length, want) => {
    expect(pedalChanges(notes, mode, length)).toEqual(want);
  });

  it('lifts at each change and catches after it; the notes hold to the next change', () => {
    expect(pedalEnvelope([0, 4], 8)).toEqual([
      { time: 0, value: 0 }, { time: 0.08, value: 1 }, { time: 3.99, value: 1 }, { time: 4, value: 0 }, { time: 4.08, value: 1 }, { time: 7.95, value: 1 }, { time: 8, value: 0 },
    ]);
    expect(pedalInNotes([note(60, 0, 0.5), note(62, 4.5, 2)], [0, 4], 8).map((n) => Math.round(n.duration * 1e9) / 1e9)).toEqual([3.98, 3.48]);
  });

  it.each([
    [['Soft Pedal', 'Sustain Pedal', 'Volume'], 1],
    [['Damper'], 0],
    [['CC 64'], 0],
    [['Sostenuto'], -1], // a sostenuto pedal is not the damper
    [['Pedal Noise', 'Sustain'], 1],
    [['Sustain', 'Attack', 'Release'], -1], // a synth's envelope
    [['Sustain', 'Attack', 'Decay'], -1],
    [['Cutoff'], -1],
  ])('pedal parameter of %j', (names, want) => {
    expect(pedalParameter(names)).toBe(want);
  });
});
