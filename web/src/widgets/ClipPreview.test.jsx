import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ClipPreview } from './ClipPreview.jsx';
import { laneLabels, nextMeasuredHeight, noteBars, pitchRange, pitchRows, rulerItems } from './clipGeometry.js';

const note = (pitch, start, duration = 1, velocity = 100, mute = false) => ({ pitch, start, duration, velocity, mute });

describe('pitch range', () => {
  it.each([
    ['no notes', [], {}, { lo: 48, hi: 72 }],
    ['one note, widened to eight rows', [note(60, 0)], {}, { lo: 59, hi: 66 }],
    ['a wide span', [note(40, 0), note(70, 1)], {}, { lo: 39, hi: 71 }],
    ['the bottom of the range', [note(0, 0)], {}, { lo: 0, hi: 7 }],
    ['the top of the range', [note(127, 0)], {}, { lo: 126, hi: 127 }],
    ['no notes with keys in a short box', [], { keys: true, measuredHeight: 88 }, { lo: 48, hi: 72 }],
    ['no notes with keys in a tall box', [], { keys: true, measuredHeight: 900 }, { lo: 36, hi: 85 }],
    ['keys at the top end', [note(127, 0)], { keys: true, measuredHeight: 180 }, { lo: 118, hi: 127 }],
    ['keys with a pad column', [], { keys: true, padColumn: true, measuredHeight: 900 }, { lo: 48, hi: 72 }],
  ])('for %s', (_, notes, options, expected) => {
    expect(pitchRange(notes, options)).toEqual(expected);
  });

  it('grows to the whole keyboard and no further', () => {
    expect(pitchRange([note(60, 0)], { keys: true, measuredHeight: 18 * 500 })).toEqual({ lo: 0, hi: 127 });
  });
});

describe('rows and notes', () => {
  it('gives a pad column one row per pitch, highest first, and at least four', () => {
    const rows = pitchRows([note(36, 0), note(42, 1), note(36, 2)], null, true);
    expect(rows.map((r) => [r.pitch, r.dark])).toEqual([[42, false], [36, true], [null, false], [null, true]]);
  });

  it('darkens the rows of black keys on a keyboard', () => {
    const rows = pitchRows([], { lo: 60, hi: 63 }, false);
    expect(rows.map((r) => [r.pitch, r.dark])).toEqual([[63, true], [62, false], [61, true], [60, false]]);
  });

  it('places bars by beat, row and velocity', () => {
    const rows = pitchRows([], { lo: 60, hi: 63 }, false); // 4 rows of 24 units
    const [bar, quiet] = noteBars([note(62, 1, 0.5, 127), note(60, 0, 0.001, 0, true)], rows, { length: 4, height: 96 });
    expect(bar).toMatchObject({ x: 150.5, width: 74, y: 24.75, height: 22.5, opacity: 1, muted: false });
    expect(bar.title).toBe('D3 at 1.00 for 0.50 beats, velocity 127');
    expect(quiet).toMatchObject({ width: 2, opacity: 0.45, muted: true });
  });

  it('scales pad bars by velocity, bottom-aligned, with the lane name in the tooltip', () => {
    const notes = [note(36, 0, 1, 127), note(38, 1, 1, 0)];
    const rows = pitchRows(notes, null, true); // 38, 36 and two empty rows
    const [kick, snare] = noteBars(notes, rows, { length: 4, height: 96, padColumn: true, lanes: { 36: 'Kick' } });
    expect(kick).toMatchObject({ height: 22.5, y: 24.75, opacity: 1 });
    expect(snare.height).toBeCloseTo(5.625);
    expect(snare.y + snare.height).toBeCloseTo(0.75 + 22.5);
    expect(snare.opacity).toBeCloseTo(0.7);
    expect(kick.title).toBe('Kick at 0.00 for 1.00 beats, velocity 127');
    expect(snare.title.startsWith('D1 at')).toBe(true);
  });

  it('spaces lane labels at least 11 pixels apart', () => {
    const rows = pitchRows([], { lo: 36, hi: 43 }, false); // 8 rows
    const lanes = { 43: 'Tom', 42: 'Hat', 40: 'Clap', 36: 'Kick' };
    expect(laneLabels(rows, lanes, 80).map((l) => l.name)).toEqual(['Tom', 'Clap', 'Kick']);
    expect(laneLabels(rows, lanes, 200).map((l) => l.name)).toEqual(['Tom', 'Hat', 'Clap', 'Kick']);
  });

  it('leaves out a bar number under a mark and shows segment labels only without a chord lane', () => {
    const base = { length: 16, beatsPerBar: 4, segments: [{ start: 0, length: 8, label: 'Am' }], marks: [{ beat: 8.005, label: 'Drop' }] };
    expect(rulerItems(base).map((i) => i.text)).toEqual(['1', '2', '4', 'Am', 'Drop']);
    expect(rulerItems({ ...base, chordLane: true }).map((i) => i.text)).toEqual(['1', '2', '4', 'Drop']);
  });

  it('ignores height changes of a pixel or less and counts zero as the default', () => {
    expect(nextMeasuredHeight(88, 89)).toBe(88);
    expect(nextMeasuredHeight(88, 120)).toBe(120);
    expect(nextMeasuredHeight(120, 0)).toBe(88);
  });
});

describe('ClipPreview', () => {
  afterEach(() => vi.restoreAllMocks());

  it('draws beat and bar lines, notes with a unique gradient and a keys column', () => {
    const notes = [note(60, 0, 1), note(64, 1, 1, 90, true)];
    const { container } = render(
      <>
        <ClipPreview notes={notes} length={6} label="Clip" keys names />
        <ClipPreview notes={notes} length={4} label="Other" />
      </>,
    );
    const [first, second] = container.querySelectorAll('figure.clip');
    expect(first.querySelectorAll('.clip__line--bar')).toHaveLength(3); // beats 0, 4 and 8 of two bars
    expect(first.querySelectorAll('.clip__line--beat')).toHaveLength(6);
    expect(first.querySelectorAll('.clip__note')).toHaveLength(2);
    expect(first.querySelectorAll('.clip__note--muted')).toHaveLength(1);
    const gradients = [first, second].map((f) => f.querySelector('linearGradient').id);
    expect(new Set(gradients).size).toBe(2);
    expect(first.querySelector('.clip__note').getAttribute('fill')).toBe(`url(#${gradients[0]})`);
    const used = [...first.querySelectorAll('.clip__key.is-used')].map((k) => k.title);
    expect(used).toEqual(['C3']); // the muted E3 does not count
    expect(first.querySelector('.clip__name--hi').textContent).toBe('F#3');
    expect(first.querySelector('.clip__name--lo').textContent).toBe('B2');
  });

  it('offers chord-lane buttons that play a segment, or disabled ones without a handler', () => {
    const segments = [{ start: 0, length: 4, label: 'Am' }, { start: 4, length: 4, label: 'F' }];
    const onSegment = vi.fn();
    const { rerender } = render(<ClipPreview notes={[]} length={8} segments={segments} chordLane onSegment={onSegment} />);
    screen.getByRole('button', { name: 'F' }).click();
    expect(onSegment).toHaveBeenCalledWith(1);
    expect(screen.getByRole('button', { name: 'Am' }).title).toBe('Hear Am');
    rerender(<ClipPreview notes={[]} length={8} segments={segments} chordLane />);
    expect(screen.getByRole('button', { name: 'Am' }).disabled).toBe(true);
    expect(screen.getByRole('button', { name: 'Am' }).title).toBe('Am');
  });

  it('marks what plays under the playhead and clears it when the playhead goes', () => {
    vi.spyOn(performance, 'now').mockReturnValue(10000);
    const frames = vi.spyOn(window, 'requestAnimationFrame').mockImplementation(() => 1);
    vi.spyOn(window, 'cancelAnimationFrame').mockImplementation(() => {});
    const notes = [note(60, 0, 2), note(62, 2, 2)];
    const segments = [{ start: 0, length: 2, label: 'C' }, { start: 2, length: 2, label: 'D' }];
    // 120 BPM, started 1.5 s ago: beat 3.
    const playhead = { since: 8500, tempo: 120, notes };
    const { container, rerender } = render(
      <ClipPreview notes={notes} length={4} keys segments={segments} chordLane playhead={playhead} />,
    );
    expect([...container.querySelectorAll('.is-playing')].map((e) => e.title || e.textContent).sort()).toEqual(['D', 'D3']);
    expect(container.querySelector('.clip__head').style.transform).toBe('translateX(75%)');
    expect(frames).toHaveBeenCalled();
    rerender(<ClipPreview notes={notes} length={4} keys segments={segments} chordLane />);
    expect(container.querySelectorAll('.is-playing')).toHaveLength(0);
  });

  it('draws no marks and asks for no frames for a playhead older than the clip', () => {
    vi.spyOn(performance, 'now').mockReturnValue(10000);
    const frames = vi.spyOn(window, 'requestAnimationFrame').mockImplementation(() => 1);
    const notes = [note(60, 0, 4)];
    const { container } = render(
      <ClipPreview notes={notes} length={4} keys playhead={{ since: 0, tempo: 120, notes }} />,
    );
    expect(container.querySelectorAll('.is-playing')).toHaveLength(0);
    expect(frames).not.toHaveBeenCalled();
  });
});
