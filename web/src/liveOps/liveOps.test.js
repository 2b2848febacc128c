import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { installFakeLiveBackend, liveOpsOn } from '../testing/liveOpsHarness.js';
import { setLiveScale } from './writes.js';

let scripted;
beforeAll(async () => {
  scripted = await installFakeLiveBackend();
});
afterAll(() => scripted.remove());

const note = (pitch, start, duration = 1, velocity = 100) => ({ pitch, start, duration, velocity, mute: false });
const chords = { name: 'Am F', length: 8, notes: [note(57, 0, 4), note(53, 4, 4)] };
const riser = {
  name: 'Riser', length: 4, notes: [note(60, 0, 4, 110)],
  ramps: [{ device: 0, ramp: { parameter: 'Frequency', points: [[0, 200], [4, 16000]] }, display: true }],
};
const session = (track, slot) => ({ track, slot, mode: 'session' });
const writes = (fake) => fake.commands.filter((c) => !c.type.startsWith('get_'));

describe('writing', () => {
  it('sends a session write, an arrangement write and an envelope as the script takes them', async () => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 2));
    await ops.write({ ...riser, notes: [{ ...note(60, 0, 4, 110), probability: 1, velocity_deviation: 0, release_velocity: 64 }] });
    expect(writes(fake)).toEqual([
      { type: 'create_midi_clip', params: { track_index: 1, clip_index: 2, name: 'Riser', length: 4, replace: false, notes: [{ pitch: 60, start: 0, duration: 4, velocity: 110, mute: false, release_velocity: 64 }] } },
      { type: 'set_clip_envelope', params: { track_index: 1, clip_index: 2, device_index: 0, parameter: 'Frequency', display: true, points: [{ time: 0, value: 200 }, { time: 4, value: 16000 }] } },
    ]);
    expect(last()).toEqual({ ok: true, text: 'Wrote "Riser" to Bass, slot 3 (1 notes, 4 beats).', undo: 2 });

    fake.commands.length = 0;
    await ops.write(chords, true, { at: { track: 0, slot: -1, mode: 'arrangement', start: 16, length: 8 } });
    expect(writes(fake)).toEqual([
      { type: 'create_arrangement_clip', params: { track_index: 0, start: 16, length: 8, name: 'Am F', replace: false, notes: chords.notes } },
      { type: 'set_song_time', params: { beats: 16 } },
      { type: 'start_playback', params: {} },
    ]);
    expect(last()).toEqual({ ok: true, text: 'Wrote "Am F" to Drums at bar 5 (2 notes, 8 beats).', undo: 1 });
  });

  it('counts the bars of an arrangement write in the set\'s own signature', async () => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    fake.live.session.signature_numerator = 6;
    fake.live.session.signature_denominator = 8;
    await ops.refreshSet();
    await ops.write(chords, false, { at: { track: 0, slot: -1, mode: 'arrangement', start: 16, length: 8 } });
    expect(last().text).toBe('Wrote "Am F" to Drums at bar 6 (2 notes, 8 beats).');
  });

  it('undoes everything of one write and nothing else', async () => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 3));
    await ops.write(chords);
    const afterFirst = JSON.stringify(fake.live.slots);
    ops.setTarget(session(1, 2));
    await ops.write(riser);
    expect(fake.clipAt(1, 2).envelopes).toHaveLength(1);
    fake.commands.length = 0;
    await ops.undoWrite(last());
    expect(fake.commandTypes({ writesOnly: true })).toEqual(['undo', 'undo']);
    expect(JSON.stringify(fake.live.slots)).toBe(afterFirst);
    expect(fake.clipAt(1, 0).name).toBe('Bass idea');
    expect(last()).toEqual({ ok: true, text: 'Undone in Live.' });
  });

  it('keeps the Undo of a clip whose envelope failed, and says what was written', async () => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 2));
    fake.failCommand('set_clip_envelope', 'Live gave no envelope for Frequency');
    await ops.write(riser);
    expect(last()).toEqual({
      ok: false, undo: 1,
      text: 'Wrote "Riser" to Bass, slot 3 (1 notes, 4 beats). Live gave no envelope for Frequency',
    });
    fake.clearFailures();
    await ops.undoWrite(last());
    expect(fake.clipAt(1, 2)).toBeNull();
    expect(fake.clipAt(1, 0).name).toBe('Bass idea');
  });

  it.each([
    ['a failed clip', 'create_midi_clip', chords, { ok: false, text: 'Track 1 is frozen' }, []],
    ['an envelope without a clip', null, { name: 'Sweep', length: 4, notes: [], ramps: riser.ramps },
      { ok: false, text: 'The envelope needs a clip in the selected slot; write one first.' }, []],
  ])('writes nothing more after %s', async (_, failing, item, toast, sent) => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 2));
    if (failing) fake.failCommand(failing, 'Track 1 is frozen');
    await ops.write(item);
    expect(last()).toEqual(toast);
    expect(fake.commandTypes({ writesOnly: true }).filter((t) => t !== failing)).toEqual(sent);
  });

  it('writes an envelope alone into the clip in the slot', async () => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 0));
    await ops.write({ name: 'Sweep', length: 4, notes: [], ramps: riser.ramps });
    expect(fake.commandTypes({ writesOnly: true })).toEqual(['set_clip_envelope']);
    expect(last()).toEqual({ ok: true, text: 'Wrote the Frequency envelope on slot 1 of Bass.', undo: 1 });
  });

  it('writes only the notes of a riser into the arrangement', async () => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    await ops.write(riser, false, { at: { track: 1, slot: -1, mode: 'arrangement', start: 0, length: 4 } });
    expect(fake.commandTypes({ writesOnly: true })).toEqual(['create_arrangement_clip']);
    expect(last()).toEqual({ ok: true, text: 'Clip envelopes are written for session clips only; the notes went into the arrangement.', undo: 1 });
  });

  it.each([['dorian', 'Dorian'], ['minorPentatonic', 'Minor Pentatonic'], ['blues', 'Major'], ['toString', 'Major']])(
    'sets the song\'s scale %s as Live names it', async (scaleId, name) => {
      const { fake } = await liveOpsOn(scripted);
      await setLiveScale(9, scaleId);
      expect(fake.commands.pop()).toEqual({ type: 'set_song', params: { root_note: 9, scale_name: name } });
    },
  );

  it('writes nothing to an audio track or without a target', async () => {
    const { fake, ops } = await liveOpsOn(scripted);
    await ops.write(chords);
    ops.setTarget(session(2, 0));
    await ops.write(chords);
    expect(fake.commandTypes({ writesOnly: true })).toEqual([]);
  });
});

describe('a slot that is taken', () => {
  it('asks, and Replace writes over the clip', async () => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 0));
    await ops.write(chords);
    const { question } = ops.getState();
    expect(question.text).toBe('Slot 1 on Bass has "Bass idea".');
    expect(question.actions.map((a) => a.label)).toEqual(['Replace', 'Write to slot 2', 'Cancel']);
    expect(fake.commandTypes({ writesOnly: true })).toEqual([]);
    await question.actions[0].run();
    expect(writes(fake)[0].params.replace).toBe(true);
    expect(fake.clipAt(1, 0).name).toBe('Am F');
    expect(last().undo).toBe(1);
  });

  it('replaces the clip it asked about when Live\'s selection moved on meanwhile', async () => {
    const slots = { 1: { 0: { name: 'Bass idea', length: 8, notes: [] }, 3: { name: 'Keep me', length: 4, notes: [] } } };
    const { fake, ops } = await liveOpsOn(scripted, { slots });
    ops.setTarget(session(1, 0));
    await ops.write(chords);
    const { question } = ops.getState();
    fake.live.selection = { ...fake.live.selection, highlighted_slot: { track: 1, scene: 3, has_clip: true } };
    await ops.followSelection();
    expect(ops.getState().target).toEqual(session(1, 3));
    await question.actions[0].run();
    expect([fake.clipAt(1, 0).name, fake.clipAt(1, 3).name]).toEqual(['Am F', 'Keep me']);
  });

  it('moves the target to the first free slot above, even past the scenes, where the script refuses it', async () => {
    const slots = { 1: Object.fromEntries([0, 1, 2, 3, 4, 5, 6, 7].map((i) => [i, { name: `Clip ${i}`, length: 4, notes: [] }])) };
    const { ops, last } = await liveOpsOn(scripted, { slots });
    ops.setTarget(session(1, 6));
    await ops.write(chords);
    const move = ops.getState().question.actions[1];
    expect(move.label).toBe('Write to slot 9');
    await move.run();
    expect(ops.getState().target).toEqual(session(1, 8));
    expect(last()).toEqual({ ok: false, text: 'Clip slot 8 does not exist on Bass' });
  });
});

describe('following Live\'s selection', () => {
  const select = (fake, selection) => {
    fake.live.selection = { view: 'session', selected_track: -2, highlighted_slot: null, loop: {}, song_time: 0, ...selection };
  };

  it('takes a MIDI slot, leaves the target on an audio one, and keeps a target moved by hand until Live moves', async () => {
    const { fake, ops } = await liveOpsOn(scripted);
    const target = () => ops.getState().target;
    select(fake, { highlighted_slot: { track: 1, scene: 2, has_clip: false } });
    await ops.followSelection();
    expect(target()).toEqual(session(1, 2));
    select(fake, { highlighted_slot: { track: 2, scene: 0, has_clip: false } });
    await ops.followSelection();
    expect(target()).toEqual(session(1, 2));
    ops.setTarget(session(0, 5));
    await ops.followSelection();
    expect(target()).toEqual(session(0, 5));
    select(fake, { highlighted_slot: { track: 1, scene: 3, has_clip: false } });
    await ops.followSelection();
    expect(target()).toEqual(session(1, 3));
  });

  it.each([
    ['the loop brace', 4, 4, { on: false, start: 8, length: 6 }, 37, { start: 8, length: 6 }],
    ['the bar at the play position without a brace', 4, 4, { on: true, start: 0, length: 0 }, 37, { start: 36, length: 4 }],
    ['a 6/8 bar at the play position', 6, 8, { length: 0 }, 10, { start: 9, length: 3 }],
    ['a 7/8 bar at the play position', 7, 8, { length: 0 }, 10, { start: 7, length: 3.5 }],
  ])('in the arrangement takes %s', async (_, num, den, loop, songTime, span) => {
    const { fake, ops } = await liveOpsOn(scripted);
    Object.assign(fake.live.session, { signature_numerator: num, signature_denominator: den });
    await ops.refreshSet();
    select(fake, { view: 'arrangement', selected_track: 0, loop, song_time: songTime });
    await ops.followSelection();
    expect(ops.getState().target).toEqual({ track: 0, slot: -1, mode: 'arrangement', ...span });
  });

  it('clears a target whose track left the set, and reads the target clip\'s notes', async () => {
    const { fake, ops } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 0));
    await expect.poll(() => ops.getState().clipNotes?.name).toBe('Bass idea');
    expect(ops.getState().clipNotes.notes.map((n) => n.pitch)).toEqual([45, 48]);
    // The clip lasts 8 beats though its last note ends at 4.
    expect(ops.getState().clipNotes.length).toBe(8);
    fake.live.set = { ...fake.live.set, tracks: fake.live.set.tracks.slice(0, 1) };
    await ops.refreshSet();
    expect(ops.getState().target).toBeNull();
  });
});

describe('auditions', () => {
  it('plays the notes in the highest free slot and stops it before a write, outside that write\'s Undo', async () => {
    const { fake, ops, last, traces } = await liveOpsOn(scripted);
    ops.setTarget(session(1, 7));
    await ops.hear(chords.notes, 8);
    expect(writes(fake)).toEqual([
      { type: 'create_midi_clip', params: { track_index: 1, clip_index: 6, name: 'Tessiva audition', length: 8, replace: false, notes: chords.notes } },
      { type: 'set_clip_loop', params: { track_index: 1, clip_index: 6, looping: false } },
      { type: 'fire_clip', params: { track_index: 1, clip_index: 6 } },
    ]);
    expect(ops.getState().heard).toEqual({ notes: chords.notes, since: 1000, tempo: 124 });
    expect(traces).toContain('audition 2 notes on track 1 slot 6');
    fake.commands.length = 0;
    await ops.write(chords);
    expect(fake.commandTypes({ writesOnly: true })).toEqual(['fire_clip', 'delete_clip', 'create_midi_clip']);
    expect(ops.getState().audition).toBeNull();
    await ops.undoWrite(last());
    expect(fake.clipAt(1, 7)).toBeNull();
    expect(fake.clipAt(1, 6)).toBeNull();
  });

  it('ends by itself after its length and five beats, and reads the set again', async () => {
    vi.useFakeTimers();
    try {
      const { fake, ops } = await liveOpsOn(scripted);
      ops.setTarget(session(1, 7));
      await ops.hear(chords.notes, 3);
      fake.commands.length = 0;
      await vi.advanceTimersByTimeAsync(8 * (60000 / 124) - 1);
      expect(fake.commands).toEqual([]);
      await vi.advanceTimersByTimeAsync(1);
      expect(fake.commandTypes({ writesOnly: true })).toEqual(['fire_clip', 'delete_clip']);
      expect(fake.commands[0].params).toEqual({ track_index: 1, clip_index: 6, stop: true });
      expect(fake.commandTypes()).toContain('get_clips');
      expect(ops.getState()).toMatchObject({ audition: null, heard: null });
    } finally {
      vi.useRealTimers();
    }
  });

  it.each(['create_midi_clip', 'set_clip_loop', 'fire_clip'])('leaves no clip behind when %s fails', async (failing) => {
    const { fake, ops, last } = await liveOpsOn(scripted);
    const before = JSON.stringify(fake.live.slots);
    ops.setTarget(session(1, 7));
    fake.failCommand(failing, 'Live refused it');
    await ops.hear(chords.notes, 8);
    expect(last()).toEqual({ ok: false, text: 'Live refused it' });
    expect(JSON.stringify(fake.live.slots)).toBe(before);
    expect(ops.getState().audition).toBeNull();
  });

  it('fails without a free slot other than the target\'s', async () => {
    const slots = { 1: Object.fromEntries([0, 1, 2, 3, 4, 5, 6].map((i) => [i, { name: `Clip ${i}`, length: 4, notes: [] }])) };
    const { ops, last } = await liveOpsOn(scripted, { slots });
    ops.setTarget(session(1, 7));
    await ops.hear(chords.notes, 8);
    expect(last()).toEqual({ ok: false, text: 'No empty slot on Bass to audition in.' });
  });
});
