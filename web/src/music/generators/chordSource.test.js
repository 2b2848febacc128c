import { describe, expect, it } from 'vitest';
import { chordSegmentsByScan } from '../../../bench/naiveChords.mjs';
import { randomChordClip, randomNotes } from '../../testing/randomClips.js';
import { scaleById } from '../scales.js';
import { chordAt, chordCursor, chordSegments, defaultLoop, nearestTone, scaleStep } from './chordSource.js';

const C_MAJOR = scaleById('major').steps;
const note = (pitch, start, duration) => ({ pitch, start, duration, velocity: 100, mute: false });

describe('scaleStep and nearestTone', () => {
  it.each([
    [60, 1, C_MAJOR, 0, 62], [64, 1, C_MAJOR, 0, 65], [60, -1, C_MAJOR, 0, 59], [61, 1, C_MAJOR, 0, 62],
    [61, -1, C_MAJOR, 0, 59], [60, 7, C_MAJOR, 0, 72], [60, -7, C_MAJOR, 0, 48], [60, 3, [], 0, 63],
    [57, 1, scaleById('minorPentatonic').steps, 9, 60], [62, 2, C_MAJOR, 2, 66],
  ])('moves %i by %i steps to %i', (pitch, steps, scale, root, wanted) => {
    expect(scaleStep(pitch, steps, scale, root)).toBe(wanted);
  });

  it.each([
    [[0, 4, 7], 61, 60, 'the nearer of two'], [[2, 6], 64, 66, 'the higher on a tie'], [[4], 60, 64, 'up to an octave away'],
    [[], 60, 60, 'the target when the set is empty'], [[1], 61, 61, 'the target itself'],
  ])('finds %j near %i: %i, %s', (classes, target, wanted) => {
    expect(nearestTone(classes, target)).toBe(wanted);
  });
});

describe('the chords under a clip', () => {
  it('reads the distinct pitches sounding at a time, in order of first appearance', () => {
    const notes = [note(67, 0, 2), note(60, 0, 4), note(67, 1, 1), note(64, 2, 2)];
    expect(chordAt(notes, 0)).toEqual([67, 60]);
    expect(chordAt(notes, 2)).toEqual([60, 64]);
    expect(chordAt(notes, 4)).toEqual([]);
  });

  it('answers as chordAt does when swept forward', () => {
    for (let seed = 1; seed <= 20; seed += 1) {
      const notes = seed % 2 ? randomChordClip(seed, 12) : randomNotes(seed, 60);
      const at = chordCursor(notes);
      const times = Array.from({ length: 320 }, (_, i) => i * 0.125);
      expect(times.map(at)).toEqual(times.map((t) => chordAt(notes, t)));
    }
  });

  it('segments a clip at its chord changes and joins spans of the same chord', () => {
    const notes = [note(60, 0, 4), note(64, 0, 4), note(67, 0, 2), note(79, 2, 2), note(62, 4, 2), note(65, 4, 2), note(69, 4, 2), note(50, 7, 1)];
    expect(chordSegments(notes)).toEqual([
      { start: 0, duration: 4, pitches: [60, 64, 67], tones: [0, 4, 7], root: 0 },
      { start: 4, duration: 2, pitches: [62, 65, 69], tones: [2, 5, 9], root: 2 },
      { start: 7, duration: 1, pitches: [50], tones: [2], root: 2 },
    ]);
  });

  it('gives the same segments as a scan of every note at every boundary', () => {
    for (let seed = 1; seed <= 30; seed += 1) {
      const notes = seed % 3 ? randomChordClip(seed, 16) : randomNotes(seed, 80);
      expect(chordSegments(notes)).toEqual(chordSegmentsByScan(notes));
    }
  });
});

describe('defaultLoop', () => {
  const roots = (segments) => segments.map((s) => s.root);
  it.each([
    ['major', 0, [0, 7, 9, 5]], ['dorian', 2, [2, 10, 5, 0]], ['minorPentatonic', 9, [9, 5, 0, 7]], ['mixolydian', 7, [7, 2, 4, 0]],
  ])('plays the family loop in %s on %i', (id, root, wanted) => {
    const loop = defaultLoop(root, scaleById(id).steps, 4);
    expect(roots(loop)).toEqual(wanted);
    expect(loop.map((s) => [s.start, s.duration])).toEqual([[0, 4], [4, 4], [8, 4], [12, 4]]);
  });

  it('repeats the loop, plays at least one bar and follows the bar length', () => {
    expect(roots(defaultLoop(0, C_MAJOR, 6))).toEqual([0, 7, 9, 5, 0, 7]);
    expect(defaultLoop(0, C_MAJOR, 0)).toHaveLength(1);
    expect(defaultLoop(0, C_MAJOR, 2, 3).map((s) => s.start)).toEqual([0, 3]);
  });
});
