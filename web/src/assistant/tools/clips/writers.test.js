// The clip writers on the real script in the fake Live (Drums 0 with a Drum
// Rack, Bass 1 with "Riff" in slot 0, Lead 4 with arrangement clips, brace 4-12).
import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { coreTools } from '../../../../tests/fakes/coreTools.js';

const DRUMS = 0;
const BASS = 1;
const PAD = 2;
const LEAD = 4;
const KEYS = 5;

const at = fakeLiveSuite();
const notesAt = async (track, slot) => (await at.cmd('get_clip_notes', { track_index: track, clip_index: slot }));
const clear = (track, slot) => at.cmd('delete_clip', { track_index: track, clip_index: slot });

describe('writing clips on the fake Live', () => {
  it('write_clip into a taken slot fails with Live\'s text, and the card asks for a slot', async () => {
    const { run, box } = coreTools(at.send);
    box.startWrites('write_clip');
    await expect(run('write_clip', { where: { track_index: BASS, clip_index: 0 }, length: 4, notes: [{ pitch: 40, start: 0, duration: 1, velocity: 90 }] }))
      .rejects.toThrow(/has a clip|already/);
    const [card] = box.finishWrites();
    expect(card).toMatchObject({ ok: false, track: BASS, slot: 0 });
    expect((await notesAt(BASS, 0)).clip).toBe('Riff');
  });

  it('edit_clip quantises and clamps a transpose at 127', async () => {
    const { run } = coreTools(at.send);
    await run('write_clip', { where: { track_index: PAD, clip_index: 3 }, length: 4, notes: [{ pitch: 120, start: 0.3, duration: 1, velocity: 90 }, { pitch: 60, start: 1.1, duration: 1, velocity: 90 }] });
    const result = await run('edit_clip', { where: { track_index: PAD, clip_index: 3 }, quantise: 0.25, transpose: 12 });
    expect(result).toMatchObject({ clip: 'Tessiva', notes: 2 });
    expect((await notesAt(PAD, 3)).notes.map((n) => [n.pitch, n.start])).toEqual([[127, 0.25], [72, 1]]);
    await clear(PAD, 3);
  });

  it('a 2-beat fill with the crash is a 3-beat clip that starts 2 beats before the bar', async () => {
    const result = await coreTools(at.send).run('drum_fill', { where: { track_index: DRUMS, clip_index: 1 }, length: 2 });
    expect(result.length).toBe(3);
    expect(result.note).toBe('The clip is 3 beats: the fill, then one beat for the crash on the downbeat after. Start it 2 beats before the bar it leads into.');
    expect((await notesAt(DRUMS, 1)).length).toBe(3);
    const off = await coreTools(at.send).run('drum_fill', { where: { track_index: DRUMS, clip_index: 2 }, length: 2, crash_out: false });
    expect(off.note).toBe('The clip is 2 beats.');
  });

  it('analyse_clip on a Drum Rack clip gives the drum review, on a melodic clip the chords', async () => {
    const drums = await coreTools(at.send).run('analyse_clip', { where: { track_index: DRUMS, clip_index: 1 } });
    expect(drums.clip).toBe('Fill');
    expect(drums.pads.length).toBeGreaterThan(0);
    expect(drums).toHaveProperty('swing16');
    expect(drums).not.toHaveProperty('chords');
    const bass = await coreTools(at.send).run('analyse_clip', { where: { track_index: BASS, clip_index: 0 } });
    expect(bass).toMatchObject({ clip: 'Riff', notes: 2, bars: 1 });
    expect(bass).toHaveProperty('chords');
  });

  it('chord_progression with an unknown id and no chords writes I V vi IV named Custom', async () => {
    const result = await coreTools(at.send).run('chord_progression', { where: { track_index: PAD, clip_index: 1 }, key: 0, scale: 'major', progression_id: 'nope' });
    expect(result.chords).toEqual(['C', 'G', 'Am', 'F']);
    const written = await notesAt(PAD, 1);
    expect([written.clip, written.length]).toEqual(['Custom', 16]);
  });

  it('arp_from_clip follows the source over its length', async () => {
    await coreTools(at.send).run('arp_from_clip', { source: { track_index: PAD, clip_index: 1 }, where: { track_index: LEAD, clip_index: 0 }, rate: 0.5 });
    const arp = await notesAt(LEAD, 0);
    expect([arp.clip, arp.length]).toEqual(['Arp', 16]);
    expect(arp.notes.length).toBeGreaterThanOrEqual(24);
    await clear(LEAD, 0);
  });

  it('a riser with an envelope on a device writes both; a failed envelope keeps the clip', async () => {
    const { run } = coreTools(at.send);
    await at.cmd('load_device', { track_index: KEYS, name: 'Auto Filter' });
    expect(await run('riser', { where: { track_index: KEYS, clip_index: 5 }, bars: 1, device_index: 0 })).toEqual({ written: expect.any(Object), envelopes: 1 });
    const failed = await run('riser', { where: { track_index: KEYS, clip_index: 6 }, bars: 1, device_index: 9 });
    expect(failed).toMatchObject({ envelopes: 0, envelope_error: expect.any(String) });
    expect((await notesAt(KEYS, 6)).clip).toBe('Riser');
    await clear(KEYS, 5);
    await clear(KEYS, 6);
  });

  it('next_bars in session on a track whose slots are all used adds a scene first', async () => {
    const { run } = coreTools(at.send);
    const scenes = (await at.cmd('get_session_info')).scene_count;
    for (let slot = 0; slot < scenes; slot += 1) {
      await at.cmd('create_midi_clip', { track_index: LEAD, clip_index: slot, name: `S${slot}`, length: 4, notes: [] });
    }
    const result = await run('next_bars', { place: 'session', tracks: [LEAD] });
    expect(result).toMatchObject({ section: 'bars 2-4', wrote: 'session slots, to audition', mode: 'continue' });
    expect(result.results).toEqual([expect.objectContaining({ track: 'Lead', slot: scenes, clip: 'B (continue)' })]);
    expect((await at.cmd('get_session_info')).scene_count).toBe(scenes + 1);
    expect((await notesAt(LEAD, scenes)).length).toBe(8);
    await at.cmd('delete_scene', { scene_index: scenes });
    for (let slot = 0; slot < scenes; slot += 1) await clear(LEAD, slot);
  });

  it('next_bars writes after the brace in the arrangement', async () => {
    const result = await coreTools(at.send).run('next_bars', { tracks: [LEAD], bars: 1 });
    expect(result.wrote).toBe('bars 4-5');
    expect(result.results).toEqual([expect.objectContaining({ track: 'Lead', bar: 4 })]);
  });
});
