import { beforeAll, describe, expect, it } from 'vitest';
import { commandRecorder, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeAssistantCommand } from './assistantCommand.js';
import { writeTracking } from './writeTracking.js';

const KEYS = 5;
const note = (pitch, start) => ({ pitch, start, duration: 0.5, velocity: 100, mute: false });
// The sample conversation's chord, bass written last: Live answers it sorted.
const CHORD = [note(69, 0), note(72, 0), note(76, 0), note(45, 0)];

const at = fakeLiveSuite();
let writes;
beforeAll(() => { writes = writeTracking(at.cmd); });

const slot = async (track, index) => (await at.live.op('clips')).tracks[track].slots[index];

async function written(type, params) {
  writes.startWrites();
  await writes.cmd(type, params).catch(() => {});
  return writes.finishWrites();
}

describe('write tracking', () => {
  it('records both creates, and only while a tool runs', async () => {
    expect(await written('create_midi_clip', { track_index: KEYS, clip_index: 2, name: 'Chords', length: 8, notes: CHORD })).toEqual([
      { id: expect.stringMatching(/^w\d+$/), track: KEYS, slot: 2, name: 'Chords', length: 8, notes: CHORD, replace: false, ok: true },
    ]);
    const [arranged] = await written('create_arrangement_clip', { track_index: KEYS, start: 8, notes: [] });
    expect(arranged).toMatchObject({ track: KEYS, start: 8, name: '', length: 4, replace: false, ok: true });
    expect(arranged.slot).toBeUndefined();
    const [failed] = await written('create_midi_clip', { track_index: KEYS, clip_index: 2, notes: [] });
    expect(failed).toMatchObject({ ok: false, error: "Slot 2 on Keys already holds 'Chords'" });
    await writes.cmd('create_midi_clip', { track_index: KEYS, clip_index: 3, notes: [] });
    expect(writes.finishWrites()).toEqual([]);
  });

  it('reads what a session replace overwrites, and undo puts it back', async () => {
    const [record] = await written('create_midi_clip', { track_index: 1, clip_index: 0, name: 'New riff', length: 2, replace: true, notes: [note(50, 0)] });
    expect(record.previous).toEqual({
      name: 'Riff', length: 4, notes: [expect.objectContaining({ pitch: 45, start: 0 }), expect.objectContaining({ pitch: 48, start: 1 })],
    });
    expect(await writes.undoCard(record)).toBe('Put back what was there.');
    expect(await slot(1, 0)).toEqual({ name: 'Riff', length: 4, looping: true, notes: [[45, 0, 0.5, 100], [48, 1, 0.5, 90]] });
  });

  it('gives previous null when the slot could not be read', async () => {
    const [record] = await written('create_midi_clip', { track_index: KEYS, clip_index: 6, replace: true, notes: [] });
    expect(record).toMatchObject({ previous: null, ok: true });
  });
});

describe('undo of a card', () => {
  async function card(clipIndex, notes = CHORD) {
    const [record] = await written('create_midi_clip', { track_index: KEYS, clip_index: clipIndex, name: 'Hook', length: 4, notes });
    return record;
  }

  it('undoes a chord written bass last, which Live answers sorted', async () => {
    const record = await card(4);
    expect(await writes.undoCard(record)).toBe('Removed the clip.');
    expect(await slot(KEYS, 4)).toBeNull();
  });

  it.each([
    ['a note added', (record) => [...record.notes, note(81, 2)]],
    ['a start moved by 0.001 beat', (record) => record.notes.map((n, at) => (at === 0 ? { ...n, start: 0.001 } : n))],
  ])('refuses after %s in Live', async (_, edit) => {
    const record = await card(5);
    await writes.cmd('set_clip_notes', { track_index: KEYS, clip_index: 5, notes: edit(record) });
    await expect(writes.undoCard(record)).rejects.toThrow('The clip has been edited since; undo it in Live instead.');
    expect(await slot(KEYS, 5)).not.toBeNull();
    await writes.cmd('delete_clip', { track_index: KEYS, clip_index: 5 });
  });

  it('refuses an arrangement write', async () => {
    await expect(writes.undoCard({ id: 'w9', track: KEYS, start: 0, notes: [] })).rejects.toThrow('Arrangement writes are undone in Live (Ctrl+Z).');
  });
});

describe('rewriting a card', () => {
  const Q = () => commandRecorder({ get_clip_notes: { clip: 'Old', length: 4, notes: [] }, create_midi_clip: {} });

  it('writes to the slot asked, and leaves a running tool its own list', async () => {
    const recorder = Q();
    const box = writeTracking(makeAssistantCommand(recorder.send));
    box.startWrites();
    await box.cmd('create_midi_clip', { track_index: 2, clip_index: 0, notes: [] });
    const rewrite = await box.rewriteCard({ id: 'w1', track: 2, slot: 0, name: 'Hook', length: 8, notes: [note(60, 0)] }, { slot: 3, replace: true });
    expect(rewrite).toMatchObject({ id: 'w2', track: 2, slot: 3, name: 'Hook', length: 8, replace: true, ok: true, previous: { name: 'Old', length: 4, notes: [] } });
    expect(box.finishWrites().map((w) => w.id)).toEqual(['w1']);
    expect(recorder.calls.at(-1)).toEqual({ type: 'create_midi_clip', params: { track_index: 2, clip_index: 3, name: 'Hook', length: 8, replace: true, notes: [note(60, 0)] } });
  });

  it('answers the failed record when Live refuses', async () => {
    const box = writeTracking(makeAssistantCommand(commandRecorder({}).send));
    expect(await box.rewriteCard({ id: 'w1', track: 0, slot: 1, name: '', length: 4, notes: [] })).toMatchObject({ ok: false, slot: 1, replace: false, error: 'Unknown command: create_midi_clip' });
  });

  it('numbers new cards past those of a restored chat', async () => {
    const box = writeTracking(makeAssistantCommand(Q().send));
    box.seedWriteIds([{ id: 'w7' }, 'w12', { id: 'x40' }, null]);
    box.startWrites();
    await box.cmd('create_midi_clip', { track_index: 0 });
    expect(box.finishWrites()[0].id).toBe('w13');
  });
});
