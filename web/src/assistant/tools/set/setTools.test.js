import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { coreTools } from '../../../../tests/fakes/coreTools.js';
import { RESULT_LIMIT } from '../../toolText.js';
import { PICTURE_LIMIT, compactPicture } from './setOverview.js';

const at = fakeLiveSuite();

const SESSION = { tempo: 124, signature_numerator: 6, signature_denominator: 8, root_note: 10, scale_name: 'Minor', is_playing: true, current_song_time: 9 };
const TRACKS = {
  tracks: [
    { index: 0, name: 'Kick', type: 'midi', muted: true, devices: [{ name: 'Drum Rack', type: 'instrument', active: false }, { name: 'Glue', type: 'audio_effect' }] },
    { index: 1, name: 'Vox', type: 'audio', devices: [] },
  ],
  returns: [{ name: 'A-Verb', devices: [{ name: 'Reverb', active: false }, { name: 'EQ Eight' }] }],
};
const replies = (extra = {}) => ({
  get_session_info: SESSION,
  get_tracks: TRACKS,
  get_clips: { tracks: [{ index: 0, slots: 8, clips: [{ index: 2, name: 'Beat', length: 8, playing: true }] }, { index: 1, clips: [] }] },
  get_scenes: { scenes: [{ index: 0, name: 'Drop' }, { index: 1, name: '' }] },
  get_locators: { locators: [{ name: 'Break', time: 12 }] },
  ...extra,
});

describe('get_set', () => {
  it('draws the compact picture, with bars of the song\'s signature (6/8 is 3 beats)', async () => {
    const recorder = commandRecorder(replies({ get_arrangement_clips: { tracks: [{ index: 0, clips: [{ start: 3, end: 6 }, { start: 12, end: 15 }] }] } }));
    const picture = await coreTools(recorder.send).run('get_set');
    expect(picture.session).toEqual({ tempo: 124, signature: '6/8', key: 'A# Minor', playing: true, at_bar: 4 });
    expect(picture.tracks).toEqual([
      { index: 0, name: 'Kick', type: 'midi', instrument: 'Drum Rack (off)', devices: 2, muted: true, session: ['2:Beat (8) ▶'], arrangement: '2 clips, bars 2-6' },
      { index: 1, name: 'Vox', type: 'audio', devices: 0 },
    ]);
    expect(picture.returns).toEqual([{ return_index: 0, name: 'A-Verb', chain: ['0:Reverb (off)', '1:EQ Eight'] }]);
    expect(picture.scenes).toEqual(['0:Drop']);
    expect(picture.locators).toEqual(['Break @ bar 5']);
  });

  it('leaves the arrangement field out when the script cannot read the arrangement', async () => {
    const recorder = commandRecorder(replies());
    const picture = await coreTools(recorder.send).run('get_set');
    expect(picture.tracks.map((t) => 'arrangement' in t)).toEqual([false, false]);
  });

  it('reads one track in full, and names a missing one', async () => {
    const { run } = coreTools(commandRecorder(replies()).send);
    expect(await run('get_set', { track_index: 0 })).toMatchObject({ track: { name: 'Kick' }, session_clips: [{ name: 'Beat' }], arrangement_clips: [] });
    await expect(run('get_set', { track_index: 7 })).rejects.toThrow('Track 7 does not exist');
  });

  it('on the fake Live: no locators is an empty list, and detail gives the six replies', async () => {
    const { run } = coreTools(at.send);
    const picture = await run('get_set');
    expect(picture.locators).toEqual([]);
    expect(picture.session).toMatchObject({ tempo: 120, signature: '4/4', key: 'A Minor' });
    expect(picture.tracks.find((t) => t.name === 'Lead').arrangement).toBe('4 clips, bars 1-6');
    expect(picture.tracks.find((t) => t.name === 'Bass').session).toEqual(['0:Riff (4)']);
    expect(Object.keys(await run('get_set', { detail: true })).sort()).toEqual(['arrangement', 'clips', 'locators', 'scenes', 'session', 'tracks']);
  });

  it('on the fake Live, get_selection is Live\'s reply, with the signature\'s denominator', async () => {
    const selection = await coreTools(at.send).run('get_selection');
    expect(selection).toMatchObject({ loop: { start: 4, length: 8 }, signature_numerator: 4, signature_denominator: 4 });
  });
});

// A set far over what the model is shown: forty tracks of eight clips with long names.
function bigSet(tracks, scenes) {
  const name = (i) => `Track ${i} with a long descriptive name`;
  return {
    session: SESSION,
    tracks: { tracks: Array.from({ length: tracks }, (_, i) => ({ index: i, name: name(i), type: 'midi', devices: [{ name: 'Wavetable', type: 'instrument' }] })) },
    clips: { tracks: Array.from({ length: tracks }, (_, i) => ({ index: i, clips: Array.from({ length: scenes }, (_, s) => ({ index: s, name: `Clip ${s} of ${name(i)}`, length: 16 })) })) },
    arrangement: null,
    scenes: { scenes: [] },
    locators: { locators: [] },
  };
}

describe('the compact picture over the result cut', () => {
  it.each([
    [40, 8, (t, i) => t.index === i && t.session_clips === 8 && t.instrument === 'Wavetable'],
    [200, 8, (t, i) => t === `${i}:Track ${i} with a long descriptive name (8 clips)`],
  ])('%i tracks of %i clips stays whole JSON with every track, and says how it folded', (tracks, _, shown) => {
    const picture = compactPicture(bigSet(tracks, 8), 4);
    expect(JSON.stringify(picture).length).toBeLessThanOrEqual(RESULT_LIMIT);
    expect(picture.tracks).toHaveLength(tracks);
    expect(picture.tracks.every(shown)).toBe(true);
    expect(picture.note).toMatch(/read a track with track_index/);
  });

  it('keeps the clip lists when the picture fits', () => {
    const picture = compactPicture(bigSet(4, 2), 4);
    expect(picture.note).toBeUndefined();
    expect(picture.tracks[0].session).toHaveLength(2);
    expect(JSON.stringify(picture).length).toBeLessThan(PICTURE_LIMIT);
  });
});
