import { afterEach, describe, expect, it } from 'vitest';
import { previewCommand, resetSampleSet } from '../preview/sampleSet.js';
import { beatMs, findAuditionSlot } from './audition.js';
import { setSummary } from './setSummary.js';
import { emptySet, setFromAnswers } from './setModel.js';
import { destinationText, targetFromAddress, targetLabel, targetReadout } from './target.js';
import { exportNotes } from './writes.js';

afterEach(() => {
  resetSampleSet();
  window.history.replaceState(null, '', '/');
});

// The sample set read as the page reads Live's.
const sampleSet = () => setFromAnswers(...['get_session_info', 'get_tracks', 'get_clips', 'get_scenes'].map((t) => previewCommand(t)), 5);

describe('the set model', () => {
  it('reads tracks, clips, devices and the scale with their defaults', () => {
    const set = setFromAnswers(
      { tempo: 98, signature_numerator: 7, signature_denominator: 8, is_playing: true, live_version: '12.1', root_note: 2, scale_name: 'Dorian' },
      { tracks: [{ index: 0, type: 'midi', devices: [{ index: 0, name: 'My drum rack', className: 'X' }] }, { index: 1, name: 'Bus', type: 'return' }] },
      { tracks: [{ index: 0, slots: 12, clips: [{ index: 3, name: 'Beat', length: 4, is_midi: true }] }] },
      { scenes: [{ name: 'A' }, {}] },
      77,
    );
    expect(set).toMatchObject({ tempo: 98, sigNum: 7, sigDen: 8, playing: true, scenes: ['A', ''], fetchedAt: 77, scale: { root: 2, name: 'Dorian' } });
    expect(set.tracks[0]).toMatchObject({ name: 'Track 1', colour: '#888888', slots: 12, drumRack: { index: 0, name: 'My drum rack', className: 'X' } });
    expect(set.tracks[0].clips).toEqual([{ slot: 3, name: 'Beat', length: 4, isMidi: true, playing: false, colour: '#888888' }]);
    expect(set.tracks[1]).toMatchObject({ type: 'group', slots: 8, clips: [], drumRack: null });
    expect(setFromAnswers({ root_note: 2 }, {}, {}, {}).scale).toBeNull();
  });

  it('describes the set for the Assistant', () => {
    const set = sampleSet();
    const text = setSummary(set, { track: 2, slot: 1, mode: 'session' });
    expect(text.split('\n')).toEqual([
      'Live 12.1 (preview), 124 bpm, 4/4, playing. Tracks (indices are what the tools take; slots are shown 1-based, tools take 0-based clip_index):',
      '- track 0 "Kick" (midi, Drum Rack; devices: Drum Rack): slot 1 "Four on the floor" 4b playing',
      '- track 1 "Bass" (midi; devices: Operator, Auto Filter): slot 1 "Bass idea" 8b playing',
      '- track 2 "Pads" (midi; devices: Wavetable, Reverb): slot 1 "Am F C G" 16b playing',
      '- track 3 "Lead" (midi; devices: Analog): no clips',
      '- track 4 "Vocal" (audio; devices: EQ Eight, Compressor): no clips',
      'The page\'s target is track 2 "Pads", slot 2 (where: {track_index: 2, clip_index: 1}); write there unless told otherwise.',
    ]);
    expect(setSummary(set, { track: 1, slot: -1, mode: 'arrangement', start: 16, length: 8 }).split('\n').pop())
      .toBe('The page\'s target is track 1 "Bass" in the Arrangement at beat 16 for 8 beats (where: {track_index: 1, start: 16, length: 8}); write there unless told otherwise.');
    expect(setSummary(emptySet, null)).toBe('Live is not connected yet; say so if asked to write anything.');
  });
});

describe('labels', () => {
  const arrangement = (start, length) => ({ track: 1, slot: -1, mode: 'arrangement', start, length });

  it.each([
    ['a session slot', { track: 1, slot: 0, mode: 'session' }, 4, 'Bass · slot 1'],
    ['an arrangement span', arrangement(16, 8), 4, 'Bass · bars 5–6'],
    ['a span shorter than a bar', arrangement(17, 1), 4, 'Bass · bars 5–5'],
    ['a span in 6/8 bars of 3 beats', arrangement(9, 6), 3, 'Bass · bars 4–5'],
    ['a span without its numbers', { track: 1, slot: -1, mode: 'arrangement' }, 4, 'Bass · bars 1–1'],
  ])('names %s', (_, target, barBeats, label) => {
    expect(targetLabel(target, 'Bass', barBeats)).toBe(label);
  });

  it.each([['2:3', { track: 2, slot: 2, mode: 'session' }], ['2:0', null], ['x:1', null], [null, null]])(
    'reads the target address %s', (text, target) => {
      expect(targetFromAddress(text)).toEqual(target);
    },
  );

  // A bar is numerator × 4 / denominator quarter notes: counting the numerator
  // would make the 6/8 span bars 2–3 and the 7/8 one bar 2.
  it.each([
    ['4/4', 4, 4, arrangement(16, 8), 'Bass · bars 5–6'],
    ['6/8, a bar of 3 beats', 6, 8, arrangement(9, 6), 'Bass · bars 4–5'],
    ['7/8, a bar of 3.5 beats', 7, 8, arrangement(7, 7), 'Bass · bars 3–4'],
    ['3/4', 3, 4, arrangement(6, 6), 'Bass · bars 3–4'],
  ])('counts the shell\'s bars in %s', (_, sigNum, sigDen, target, label) => {
    const set = { ...sampleSet(), sigNum, sigDen };
    expect(targetReadout(set, target)).toBe(label);
    expect(destinationText(set, target)).toBe(`${label} · arrangement`);
  });

  it('names the clip in the way', () => {
    const set = { ...sampleSet(), sigNum: 6, sigDen: 8 };
    expect(destinationText(set, { track: 2, slot: 0, mode: 'session' })).toBe('Pads · slot 1 · "Am F C G"');
    expect(destinationText(set, { track: 3, slot: 0, mode: 'session' })).toBe('Lead · slot 1 · empty');
    expect(destinationText(set, { track: 9, slot: 0, mode: 'session' })).toBe('no slot picked');
    expect(targetReadout(set, null)).toBe('');
  });
});

describe('notes and auditions', () => {
  it.each([
    ['a plain note', {}, {}],
    ['probability 1', { probability: 1 }, {}],
    ['probability below 1', { probability: 0.5 }, { probability: 0.5 }],
    ['no velocity deviation', { velocity_deviation: 0 }, {}],
    ['a velocity deviation', { velocity_deviation: -12 }, { velocity_deviation: -12 }],
    ['a release velocity', { release_velocity: 0 }, { release_velocity: 0 }],
    ['fields that are no numbers', { probability: '0.2', release_velocity: null }, {}],
  ])('exports %s', (_, extra, sent) => {
    expect(exportNotes([{ pitch: 60, start: 0, duration: 1, velocity: 90, mute: 0, ...extra }]))
      .toEqual([{ pitch: 60, start: 0, duration: 1, velocity: 90, mute: false, ...sent }]);
  });

  it.each([[0, 500], [20, 1500], [124, 60000 / 124]])('times an audition at tempo %d with %d ms beats', (tempo, ms) => {
    expect(beatMs(tempo)).toBeCloseTo(ms);
  });

  it('takes the highest free slot that is not kept', () => {
    const track = { slots: 4, clips: [{ slot: 3 }, { slot: 0 }] };
    expect(findAuditionSlot(track, null)).toBe(2);
    expect(findAuditionSlot(track, 2)).toBe(1);
    expect(findAuditionSlot({ slots: 2, clips: [{ slot: 0 }] }, 1)).toBeNull();
  });
});

describe('the preview set', () => {
  it('pads the set with MIDI tracks from the address', () => {
    window.history.replaceState(null, '', '/?tracks=7');
    expect(previewCommand('get_tracks').tracks.map((t) => t.name)).toEqual(['Kick', 'Bass', 'Pads', 'Lead', 'Vocal', 'Track 6', 'Track 7']);
  });

  it('asks before writing over a clip, stores a written one and refuses what it lacks', () => {
    const write = { track_index: 2, clip_index: 0, name: 'New', length: 8, notes: [{ pitch: 60, start: 0, duration: 1, velocity: 90, mute: 0 }] };
    expect(() => previewCommand('create_midi_clip', write)).toThrow('Slot 0 on Pads already has "Am F C G"; set replace to overwrite');
    expect(previewCommand('create_midi_clip', { ...write, replace: true })).toEqual({ track: 'Pads', clip_index: 0, clip: 'New', length: 8 });
    expect(previewCommand('get_clip_notes', { track_index: 2, clip_index: 0 }).notes).toEqual([{ pitch: 60, start: 0, duration: 1, velocity: 90, mute: false }]);
    expect(() => previewCommand('get_clip_notes', { track_index: 3 })).toThrow('Empty slot');
    expect(() => previewCommand('fire_clip', { track_index: 9 })).toThrow('No track 9');
    expect(() => previewCommand('undo')).toThrow('Preview has no undo');
    expect(() => previewCommand('constructor')).toThrow('Preview has no constructor');
  });
});
