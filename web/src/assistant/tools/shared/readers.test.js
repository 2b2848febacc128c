import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { barsWithin, flagOr, numberOr, textOr } from './inputs.js';
import { applyNoteFields } from './noteFields.js';
import { placeOf, placeOrSelection, placeParams, placeText } from './places.js';
import { deviceAddress, noteForLive } from './schemas.js';
import { shapePoints } from './shapes.js';
import { scaleIdOfLive } from './songScale.js';

describe('loose input', () => {
  it.each([
    [3, 3], ['3', 3], [' -2.5 ', -2.5], ['1e2', 100], ['3 tracks', 0], ['', 0], [Number.NaN, 0], [Infinity, 0],
    ['Infinity', 0], [null, 0], [true, 0], [[4], 0],
  ])('numberOr(%j) is %j', (x, want) => expect(numberOr(x, 0)).toBe(want));

  it.each([[undefined, 4], ['8', 8], [2.6, 3], [0, 1], [-3, 1], [40, 32], ['x', 4]])('barsWithin(%j) is %j', (x, want) => {
    expect(barsWithin(x, 4)).toBe(want);
  });

  it('textOr and flagOr take only their own type', () => {
    expect([textOr('Bass'), textOr(4), textOr(null, 'x')]).toEqual(['Bass', '', 'x']);
    expect([flagOr(true), flagOr('true'), flagOr(1, true)]).toEqual([true, false, true]);
  });
});

describe('clip places', () => {
  it.each([
    [{ where: { track_index: 2 } }, { track: 2 }, { track_index: 2, clip_index: 0 }],
    [{ where: { track_index: 1, start: 16, length: 8 } }, { track: 1, start: 16, length: 8 }, { track_index: 1, start: 16 }],
    [{ track_index: '3', clip_index: 2, where: 'here' }, { track: 3, slot: 2 }, { track_index: 3, clip_index: 2 }],
    [{}, { track: 0 }, { track_index: 0, clip_index: 0 }],
  ])('%j is %j', (input, place, params) => {
    expect(placeOf(input)).toEqual(place);
    expect(placeParams(placeOf(input))).toEqual(params);
  });

  it.each([[{ track: 1, slot: 2 }, 'session slot 2'], [{ track: 1 }, 'session slot 0'], [{ track: 1, start: 16, length: 8 }, 'arrangement, beat 16']])(
    'names %j as %j', (place, text) => expect(placeText(place)).toBe(text),
  );

  const selected = (selection) => makeAssistantCommand(commandRecorder({ get_selection: selection }).send);
  it.each([
    ['an arrangement clip in the detail view', { detail_clip: { is_arrangement: true, track_index: 4, start_time: 24, clip_index: 9 } }, { track: 4, start: 24 }],
    ['a session clip in the detail view', { detail_clip: { is_arrangement: false, track_index: 1 } }, { track: 1, slot: 0 }],
    ['a highlighted slot with a clip', { detail_clip: { name: 'x' }, highlighted_slot: { track: 2, scene: 3, has_clip: true } }, { track: 2, slot: 3 }],
  ])('here is %s', async (_, selection, place) => {
    expect(await placeOrSelection(selected(selection), {})).toEqual(place);
  });

  it.each([
    { highlighted_slot: { track: 2, scene: 3, has_clip: false } },
    { highlighted_slot: { track: -1, scene: 0, has_clip: true } },
  ])('nothing selected in %j', async (selection) => {
    await expect(placeOrSelection(selected(selection), {})).rejects.toThrow('Nothing selected: click the clip in Live so it opens in the clip view (or pass where).');
  });
});

describe('what goes to Live', () => {
  it('sends the Live 11 note fields only where they say something', () => {
    expect(noteForLive({ pitch: 60, start: 0, duration: 1, velocity: 90, probability: 1, velocity_deviation: 0, extra: 1 }))
      .toEqual({ pitch: 60, start: 0, duration: 1, velocity: 90, mute: false });
    expect(noteForLive({ pitch: 60, start: 0, duration: 1, velocity: 90, mute: true, probability: 0.5, velocity_deviation: -20, release_velocity: 64 }))
      .toEqual({ pitch: 60, start: 0, duration: 1, velocity: 90, mute: true, probability: 0.5, velocity_deviation: -20, release_velocity: 64 });
  });

  it.each([
    [{ return_index: 1, track_index: 3, device_index: 2 }, { return_index: 1, device_index: 2 }],
    [{ track_index: 3, chain_path: [[0, 1]] }, { track_index: 3, device_index: 0, chain_path: [[0, 1]] }],
    [{ chain_path: 'x' }, { track_index: 0, device_index: 0 }],
  ])('addresses a device from %j', (input, address) => expect(deviceAddress(input)).toEqual(address));

  it.each([
    ['Major', 'major'], ['Minor', 'minor'], ['Harmonic Minor', 'harmonicMinor'], ['Minor Pentatonic', 'minorPentatonic'],
    ['Super-Locrian', 'superLocrian'], ['', ''],
  ])('Live scale %j is scale id %j', (name, id) => expect(scaleIdOfLive(name)).toBe(id));
});

describe('note fields', () => {
  const n = (pitch, start, velocity = 100) => ({ pitch, start, duration: 0.25, velocity });
  // Out of order on purpose: every counts in order of start, then pitch.
  const NOTES = [n(38, 1), n(36, 0), n(42, 0.5, 60), n(42, 1.5, 70), n(36, 2), n(42, 2.5, 50), n(36, 3), n(42, 3.5, 80)];
  const changed = (input) => applyNoteFields(NOTES, input).filter((note) => note.probability !== undefined).sort((a, b) => a.start - b.start).map((note) => [note.pitch, note.start]);

  it.each([
    ['every {4, 4} picks the fourth of each four, starting with the fourth', { every: { n: 4, of: 4 } }, [[42, 1.5], [42, 3.5]]],
    ['every {1, 3} picks the first of each three', { every: { n: 1, of: 3 } }, [[36, 0], [42, 1.5], [36, 3]]],
    ['pitches', { pitches: [38] }, [[38, 1]]],
    ['offbeat notes', { offbeat: true }, [[42, 0.5], [42, 1.5], [42, 2.5], [42, 3.5]]],
    ['on the beat', { offbeat: false }, [[36, 0], [38, 1], [36, 2], [36, 3]]],
    ['below a velocity, every second of those', { below_velocity: 75, every: { n: 2, of: 2 } }, [[42, 1.5]]],
    ['every with wild numbers', { every: { n: 9, of: 1.6 } }, [[42, 0.5], [42, 1.5], [42, 2.5], [42, 3.5]]],
  ])('%s', (_, only, want) => {
    expect(changed({ probability: 0.5, only })).toEqual(want);
  });

  it('clamps and rounds the fields, and leaves the notes alone without any', () => {
    const [note] = applyNoteFields([n(36, 0)], { probability: 3, velocity_range: -300, release_velocity: 64.6 });
    expect(note).toMatchObject({ probability: 1, velocity_deviation: -127, release_velocity: 65 });
    expect(applyNoteFields(NOTES, { only: { pitches: [36] } })).toBe(NOTES);
  });
});

describe('automation shapes', () => {
  it('throws and cuts in four points', () => {
    expect(shapePoints('throw', 0.2, 1, 0, 4)).toEqual([
      { time: 0, value: 0.2 }, { time: 0, value: 1 }, { time: 3.99, value: 1 }, { time: 4, value: 0.2 },
    ]);
    expect(shapePoints('cut', 1, 0, 8, 9)[0]).toEqual({ time: 7.99, value: 1 });
  });

  it('ramps in steps, and eases an s-curve', () => {
    const ramp = shapePoints('ramp', 0, 1, 0, 4, 4);
    expect(ramp).toEqual([0, 0.25, 0.5, 0.75, 1].map((h) => ({ time: 4 * h, value: h })));
    const curve = shapePoints('s_curve', 0, 1, 2, 2, 2);
    expect(curve.map((p) => p.time)).toEqual([2, 2.03125, 2.0625]);
    expect(curve.map((p) => p.value)).toEqual([0, 0.5, 1]);
    expect(shapePoints('s_curve', 0, 1, 0, 4).length).toBe(17);
    expect(shapePoints('s_curve', 0, 1, 0, 4)[4].value).toBeCloseTo(0.15625, 10);
  });
});
