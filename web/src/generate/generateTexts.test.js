import { describe, expect, it } from 'vitest';
import { scaleById } from '../music/scales.js';
import { aboutText, formHint, infoText } from './generateTexts.js';
import { defaultSettings } from './generatorOptions.js';

const scale = (root, id, name) => ({ root, steps: scaleById(id).steps, name });
const D_DORIAN = scale(2, 'dorian', 'D dorian');
const base = { source: null, progression: null, held: [], scale: D_DORIAN, item: { notes: [] }, kit: { trackName: 'Drums', drumRack: true, failed: false } };
const about = (kind, extra = {}) => aboutText(kind, { ...base, ...extra });

describe('what the Generate tab says it plays from', () => {
  it('names the default loop by the family of the working scale', () => {
    expect(about('lead')).toBe('No clip in the slot, so the lead plays over i VI III VII in D dorian. Choose a progression in Harmony, or a slot with a chord clip, and it follows that.');
    expect(about('bass', { scale: scale(9, 'minorPentatonic', 'A minor pentatonic') })).toMatch(/^No clip in the slot, so the bass plays over i VI III VII in A minor pentatonic\./);
    expect(about('bass', { scale: scale(7, 'mixolydian', 'G mixolydian') })).toMatch(/plays over I V vi IV in G mixolydian\./);
  });

  it('prefers the clip, then the progression, then the held chord', () => {
    const source = { name: 'Pads', notes: [1, 2, 3] };
    const progression = { name: 'Axis' };
    expect(about('arp', { source, progression })).toBe('Arpeggiating "Pads" (3 notes); the arp follows its chord changes.');
    expect(about('arp', { progression })).toBe("Arpeggiating Harmony's Axis, in D dorian. Pick a slot with a chord clip to follow that instead.");
    expect(about('arp', { held: [57, 60, 64] })).toBe('No clip in the slot, so the arp plays the Harmony chord (3 notes).');
    expect(about('arp')).toBe('Pick a slot with a chord clip, or choose a progression in Harmony, and the arp will follow it.');
    expect(about('lead', { source })).toBe('A lead over the chords of "Pads", in D dorian; write it to another track.');
    expect(about('bass', { source })).toBe('A bass under the chords of "Pads", in D dorian; write it to another track.');
    expect(about('bass', { progression })).toBe("A bass over Harmony's Axis, in D dorian. Pick a slot with a chord clip to follow that instead.");
  });

  it.each([
    ['bass', { name: 'Axis' }, '"Arp Up 1/16" holds no chords to follow, so the bass plays under Harmony\'s Axis, in D dorian.'],
    ['lead', { name: 'Axis' }, '"Arp Up 1/16" holds no chords to follow, so the lead plays over Harmony\'s Axis, in D dorian.'],
    ['bass', null, '"Arp Up 1/16" holds no chords to follow, so the bass plays over i VI III VII in D dorian. Choose a progression in Harmony and it follows that.'],
  ])('says when the %s follows Harmony because the clip holds no chords', (kind, progression, text) => {
    expect(about(kind, { source: { name: 'Arp Up 1/16', notes: [1, 2, 3] }, chordless: true, progression })).toBe(text);
  });

  it('counts the ornamented notes', () => {
    const source = { name: 'Hook', notes: [1] };
    expect(about('ornament', { source, item: { count: 1 } })).toBe('Decorating the melody of "Hook" (its top notes) in D dorian; 1 note gets one.');
    expect(about('ornament', { source, item: { count: 0 } })).toMatch(/; 0 notes get one\.$/);
    expect(about('ornament')).toBe("Pick a slot with a melody clip; the ornaments go on its longer notes, in Harmony's key.");
  });

  it("says whose pads the drums use, and when they could not be read", () => {
    expect(about('fill')).toBe("Using the pads of Drums's Drum Rack.");
    expect(about('hats', { kit: { trackName: 'Keys', drumRack: false, failed: false } })).toBe('No Drum Rack on this track, so General MIDI drum notes (kick 36, snare 38).');
    expect(about('hats', { kit: { trackName: 'Drums', drumRack: true, failed: true } }))
      .toBe("Could not read the pads of Drums's Drum Rack, so General MIDI drum notes (kick 36, snare 38).");
  });
});

describe('the write buttons\' info text', () => {
  it.each([
    [{ name: 'Fill 0.25 bar', length: 2, notes: [1, 2] }, 4, 'Fill 0.25 bar · 2 notes · 0.5 bars, to Drums · slot 1'],
    [{ name: 'Riser 4 bars', length: 16, notes: [1] }, 4, 'Riser 4 bars · 1 note · 4 bars, to Drums · slot 1'],
    [{ name: 'Smooth Frequency', length: 8, notes: [] }, 3, 'Smooth Frequency · 2.67 bars, to Drums · slot 1'],
  ])('%o in bars of %i beats reads %s', (item, bpb, text) => {
    expect(infoText(item, bpb, 'Drums · slot 1')).toBe(text);
  });
});

describe('the hint under the form', () => {
  it("is the pattern's, the figure's, or none for a plain arp mode", () => {
    const s = structuredClone(defaultSettings);
    expect(formHint('arp', s)).toBe('');
    s.arp.mode = 'murky';
    expect(formHint('arp', s)).toBe('The root and its octave in turn under the harmony.');
    expect(formHint('lead', s)).toBe('Each chord starts high on a chord tone and the line steps down the scale from it.');
    expect(formHint('ornament', s)).toBe('Upper neighbour and the note in turn, ending on the note.');
    expect(formHint('riser', s)).toBe('');
  });
});
