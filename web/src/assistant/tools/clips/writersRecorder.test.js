// The writers' arithmetic against a recorder: what they send Live.
import { describe, expect, it } from 'vitest';
import { commandRecorder } from '../../../../tests/fakes/liveKit/index.js';
import { coreTools } from '../../../../tests/fakes/coreTools.js';

const WHERE = { track_index: 0, clip_index: 2 };

function song(numerator, denominator, extra = {}) {
  return commandRecorder({
    get_session_info: { signature_numerator: numerator, signature_denominator: denominator, root_note: 0, scale_name: 'Major' },
    get_tracks: { tracks: [{ index: 0, name: 'Hats', devices: [] }] },
    create_midi_clip: (params) => ({ clip: params.name }),
    ...extra,
  });
}
const created = (recorder) => recorder.calls.find((c) => c.type === 'create_midi_clip').params;

describe('clip writers in the song\'s signature', () => {
  it.each([
    [4, 4, 8], [3, 4, 6], [6, 8, 6], [7, 8, 7],
  ])('hats in %i/%i over 2 bars write %i beats', async (n, d, beats) => {
    const recorder = song(n, d);
    const result = await coreTools(recorder.send).run('hats', { where: WHERE, bars: 2, style: '8ths' });
    expect(created(recorder).length).toBe(beats);
    expect(result).toMatchObject({ style: '8ths', bars: 2, pads: { closed: 42, open: 46 } });
    expect(Math.max(...created(recorder).notes.map((x) => x.start))).toBeLessThan(beats);
  });

  it('a break of 2 bars in 3/4 is 7 beats, the re-entry crash included', async () => {
    const recorder = song(3, 4);
    await coreTools(recorder.send).run('drum_break', { where: WHERE, bars: 2 });
    expect(created(recorder)).toMatchObject({ name: 'Break', length: 7 });
  });

  it('bass_line without chords follows four chords of the key; an unknown register is the low one', async () => {
    const low = song(4, 4);
    const deep = song(4, 4);
    const result = await coreTools(deep.send).run('bass_line', { where: WHERE, register: 'deep', bars: 4 });
    await coreTools(low.send).run('bass_line', { where: WHERE, register: 'low', bars: 4 });
    expect(result).toMatchObject({ pattern: 'root', from: 'four chords of the key', length: 16, where: 'session slot 2' });
    expect(created(deep).notes).toEqual(created(low).notes);
    expect(created(deep).notes[0].pitch).toBe(36); // C nearest 41
  });

  it('bass_line refuses a chord clip with no notes', async () => {
    const recorder = song(4, 4, { get_clip_notes: { notes: [], length: 4, clip: 'Empty' } });
    await expect(coreTools(recorder.send).run('bass_line', { where: WHERE, chords: { track_index: 0, clip_index: 0 } }))
      .rejects.toThrow('The chord clip has no notes to follow');
    expect(recorder.types()).not.toContain('create_midi_clip');
  });

  it('a riser whose envelope fails keeps its clip and says why', async () => {
    const recorder = song(4, 4);
    const result = await coreTools(recorder.send).run('riser', { where: WHERE, bars: 2, device_index: 1 });
    expect(result).toEqual({ written: expect.objectContaining({ clip: 'Riser' }), envelopes: 0, envelope_error: 'Unknown command: set_clip_envelope' });
    expect(created(recorder).length).toBe(8);
  });

  it('next_bars without a loop brace says how to set one', async () => {
    const recorder = song(4, 4, { get_selection: { loop: { on: false, start: 0, length: 0 } } });
    await expect(coreTools(recorder.send).run('next_bars', {})).rejects.toThrow('No loop brace: select the section in Live and press Ctrl+L (Cmd+L).');
  });
});
