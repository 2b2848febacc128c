import { describe, expect, it } from 'vitest';
import { pitchClass } from './notes.js';
import { nextSectionSuggestions, progressions, progressionsFor } from './progressions.js';
import { renderProgression } from './renderProgression.js';
import { parseRoman } from './roman.js';
import { scaleById, scales } from './scales.js';
import { applyVariation, pushChanges, variations } from './variations.js';

const major = scaleById('major');
const minor = scaleById('minor');
const ids = (list) => list.map((p) => p.id);

describe('the progression table', () => {
  it('holds 43 rows with distinct ids, every chord of which reads in its own mode', () => {
    expect(progressions).toHaveLength(43);
    expect(new Set(ids(progressions)).size).toBe(43);
    for (const p of progressions) {
      const scale = p.mode === 'minor' ? minor : major;
      for (const symbol of p.chords) expect(parseRoman(symbol.split(':')[0], 0, scale), `${p.id} ${symbol}`).not.toBeNull();
    }
  });

  it('lists the rows of the scale’s mode, its style first', () => {
    const forMajor = progressionsFor(major);
    expect(forMajor.every((p) => p.mode === 'major')).toBe(true);
    expect(ids(forMajor).slice(0, 3)).toEqual(['pop1', 'pop2', 'pop3']);
    expect(ids(progressionsFor(scaleById('dorian')))).toEqual(ids(progressions.filter((p) => p.mode === 'minor')));
    expect(ids(progressionsFor(scaleById('minorPentatonic')))).toEqual(ids(forMajor));
    const jazzFirst = progressionsFor(minor, 'jazz');
    expect(ids(jazzFirst).slice(0, 2)).toEqual(['jazz2', 'house1']);
    expect(jazzFirst).toHaveLength(progressionsFor(minor).length);
  });

  it('suggests next sections that neither repeat the progression nor start on its chord', () => {
    const next = nextSectionSuggestions(progressions[0], major);
    expect(ids(next)).toEqual(['pop2', 'pop4', 'house3', 'lofi1']);
    expect(nextSectionSuggestions(progressions[0], major, 2)).toHaveLength(2);
    const repeats = scales.flatMap((scale) => progressionsFor(scale).flatMap((p) => nextSectionSuggestions(p, scale, 50)
      .filter((s) => s.id === p.id || s.chords[0] === p.chords[0]).map((s) => `${p.id} -> ${s.id}`)));
    expect(repeats).toEqual([]);
  });
});

describe('renderProgression', () => {
  it('writes voice-led chords over a bass, in the draw order of its feel', () => {
    const render = renderProgression({ chords: ['I', 'V6:2'] }, 0, major);
    expect(render.length).toBe(6);
    expect(render.voicings.map((v) => [v.pitches, v.start, v.duration])).toEqual([[[60, 64, 67], 0, 4], [[59, 62, 67], 4, 2]]);
    expect(render.notes.map((n) => [n.pitch, n.start, n.duration, n.velocity])).toEqual([
      [36, 0, 3.92, 107], [60, 0, 3.92, 80], [64, 0, 3.92, 81], [67, 0, 3.92, 98],
      [47, 4, 1.96, 105], [59, 4, 1.96, 82], [62, 4, 1.96, 87], [67, 4, 1.96, 93],
    ]);
  });

  it('plays only chord tones, with the inversion in the bass, for every row in A minor', () => {
    for (const p of progressionsFor(minor)) {
      const render = renderProgression(p, 9, minor, 4, 60, true, 0);
      for (const { chord, pitches, start } of render.voicings) {
        const sounding = render.notes.filter((n) => n.start === start);
        expect(sounding.map((n) => n.pitch).sort((a, b) => a - b)).toEqual([(chord.bass ?? chord.root) + 36, ...pitches]);
        for (const pitch of pitches) expect(chord.tones).toContain(pitchClass(pitch));
        expect(pitches.at(-1) - pitches[0]).toBeLessThan(24);
      }
    }
  });

  it('leaves out a chord the scale cannot read, with its time', () => {
    const render = renderProgression({ chords: ['I', 'Zz:8', 'V'] }, 0, major, 4, 60, false, 0);
    expect(render.chords.map((c) => c.name)).toEqual(['C', 'G']);
    expect(render.length).toBe(8);
    expect(render.voicings[1].start).toBe(4);
  });

  it('moves smoothly: no voice of a diatonic loop jumps more than a fourth', () => {
    const render = renderProgression(progressions.find((p) => p.id === 'pop1'), 7, major, 4, 60, false, 0);
    render.voicings.slice(1).forEach((v, i) => {
      v.pitches.forEach((p, j) => expect(Math.abs(p - render.voicings[i].pitches[j])).toBeLessThanOrEqual(5));
    });
  });
});

describe('applyVariation', () => {
  const four = ['I', 'V', 'vi', 'IV'];
  it.each([
    ['original', four, major, four],
    ['pushed', four, major, four],
    ['sevenths', ['I', 'V', 'ii°', 'bVII:8', 'V7', 'I6', 'V/V'], major, ['Imaj7', 'V7', 'iiø7', 'bVIImaj7:8', 'V7', 'I6', 'V/V']],
    ['relative', four, major, ['I', 'iii', 'vi', 'ii']],
    ['relative', ['I', 'V'], scaleById('majorPentatonic'), ['I', 'V']],
    ['borrowed', four, major, ['I', 'V', 'bVI', 'iv']],
    ['borrowed', ['i', 'iv:8', 'v'], minor, ['i', 'IV:8', 'V7']],
    ['borrowed', ['I', 'V', 'I'], major, ['I', 'bVII', 'I']],
    ['borrowed', ['i', 'bVI', 'i'], minor, ['i', 'V7', 'i']],
    ['secondary', four, major, ['I:2', 'V7/V:2', 'V', 'vi:2', 'V7/IV:2', 'IV']],
    ['secondary', ['IV', 'I', 'ii', 'vii°'], major, ['IV', 'I', 'ii', 'vii°']],
    ['secondary', ['I:1', 'ii6'], major, ['I:1', 'ii6']],
    ['secondary', ['I:8', 'ii6:2'], major, ['I', 'V7/ii', 'ii6:2']],
    ['turnaround', four, major, ['I', 'V', 'vi', 'V7']],
    ['turnaround', ['I', 'V:8'], major, ['I', 'V7/V:8']],
    ['turnaround', ['I'], major, ['I']],
  ])('%s turns %j into %j', (id, chords, scale, wanted) => {
    expect(applyVariation(chords, id, 0, scale, 4)).toEqual(wanted);
  });

  it('lists seven variations in order', () => {
    expect(ids(variations)).toEqual(['original', 'sevenths', 'relative', 'borrowed', 'secondary', 'turnaround', 'pushed']);
  });
});

describe('pushChanges', () => {
  it('lands each change an eighth early and cuts what sounded before it', () => {
    const render = renderProgression({ chords: ['I', 'V', 'I'] }, 0, major, 4, 60, true, 0);
    const pushed = pushChanges(render);
    expect(pushed.voicings.map((v) => [v.start, v.duration])).toEqual([[0, 3.5], [3.5, 4], [7.5, 4.5]]);
    const at = (t) => pushed.notes.filter((n) => n.start === t);
    expect(at(0).map((n) => n.duration)).toEqual([3.5, 3.5, 3.5, 3.5]);
    expect(at(3.5).map((n) => n.duration)).toEqual([4, 4, 4, 4]);
    expect(at(7.5).map((n) => n.duration)).toEqual([4.42, 4.42, 4.42, 4.42]);
    expect(render.voicings[1].start).toBe(4);
  });

  it('never shortens a note below a tenth of a beat', () => {
    const render = {
      voicings: [{ start: 0, duration: 1 }, { start: 1, duration: 1 }],
      notes: [{ pitch: 60, start: 0.45, duration: 0.5, velocity: 90 }, { pitch: 62, start: 1, duration: 1, velocity: 90 }],
      length: 2,
    };
    expect(pushChanges(render).notes.map((n) => [n.start, n.duration])).toEqual([[0.45, 0.1], [0.5, 1.5]]);
  });
});
