import { describe, expect, it } from 'vitest';
import { commandRecorder, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { gmDrumNotes } from '../../../music/generators/drumKit.js';
import { makeAssistantCommand } from '../framework/assistantCommand.js';
import { createClip, readClip, writeNotesBack } from './clipIo.js';
import { chainTail, moveDeviceTo } from './deviceChain.js';
import { kitOfTrack, padNames } from './drumKits.js';

const KEYS = 5;
const note = (pitch, start) => ({ pitch, start, duration: 1, velocity: 100, mute: false });

const at = fakeLiveSuite();
const cmd = (type, params) => at.cmd(type, params);

const pitches = (clip) => clip.notes.map((n) => [n.pitch, n.start]);

describe('clips at a place', () => {
  it('creates, reads and writes back a session clip', async () => {
    const place = { track: KEYS, slot: 1 };
    await createClip(cmd, place, 'Stabs', 2, [note(64, 0), { ...note(60, 1), probability: 1, velocity_deviation: 0 }], false);
    const clip = await readClip(cmd, place);
    expect({ name: clip.name, length: clip.length, notes: pitches(clip) }).toEqual({ name: 'Stabs', length: 2, notes: [[60, 1], [64, 0]].sort((a, b) => a[1] - b[1]) });
    await writeNotesBack(cmd, place, clip, [...clip.notes, note(67, 1.5)]);
    expect(pitches(await readClip(cmd, place))).toEqual([[64, 0], [60, 1], [67, 1.5]]);
  });

  it('creates, reads and writes back an arrangement clip, its length from the place', async () => {
    const place = { track: KEYS, start: 32, length: 8 };
    await createClip(cmd, place, 'Pad', 4, [note(57, 0)], false);
    const clip = await readClip(cmd, place);
    expect([clip.name, clip.length, pitches(clip)]).toEqual(['Pad', 8, [[57, 0]]]);
    await writeNotesBack(cmd, place, clip, [note(59, 2)]);
    expect(pitches(await readClip(cmd, place))).toEqual([[59, 2]]);
  });

  it('writes back through a new clip where the script cannot set arrangement notes', async () => {
    const recorder = commandRecorder({ create_arrangement_clip: {} });
    await writeNotesBack(makeAssistantCommand(recorder.send), { track: 2, start: 8 }, { name: 'Hook', length: 4 }, [note(60, 0)]);
    expect(recorder.calls).toEqual([
      { type: 'set_arrangement_clip_notes', params: { track_index: 2, start: 8, notes: [note(60, 0)] } },
      { type: 'create_arrangement_clip', params: { track_index: 2, start: 8, length: 4, name: 'Hook', replace: true, notes: [note(60, 0)] } },
    ]);
    const refusing = makeAssistantCommand(commandRecorder({ set_arrangement_clip_notes: () => { throw new Error('No clip starts at 8.0 on Pad'); } }).send);
    await expect(writeNotesBack(refusing, { track: 2, start: 8 }, { name: '', length: 4 }, [])).rejects.toThrow('No clip starts at 8.0 on Pad');
  });
});

describe('drum kits', () => {
  it("reads a Drum Rack's pads, and falls back to General MIDI", async () => {
    expect(await kitOfTrack(cmd, 0)).toMatchObject({ kick: 36, snare: 38, hatClosed: 42, hatOpen: 46, crash: 49 });
    expect([...(await padNames(cmd, 0)).entries()]).toEqual([[36, '808 Kick'], [38, 'Snare Tight'], [42, 'HH Closed'], [46, 'HH Open'], [49, 'Crash']]);
    expect(await kitOfTrack(cmd, KEYS)).toBe(gmDrumNotes);
    expect((await padNames(cmd, 40)).size).toBe(0);
  });
});

describe('devices in a chain', () => {
  const d = (name, className = '') => ({ name, class_name: className });
  it.each([
    [[d('Operator'), d('Utility', 'StereoGain'), d('Tessiva Meter'), d('PLEXARIUM')], 1],
    [[d('Operator'), d('EQ Eight', 'Eq8')], 2],
    [[d('Utility', 'StereoGain')], 0],
    [[], 0],
  ])('the tail of %j starts at %d', (devices, index) => expect(chainTail(devices)).toBe(index));

  it.each([
    [{ track_index: 2 }, 3, 1, true, [{ type: 'move_device', params: { track_index: 2, device_index: 3, to_track_index: 2, to_index: 1 } }], 1],
    [{ return_index: 0 }, 3, 1, true, [{ type: 'move_device', params: { return_index: 0, device_index: 3, to_index: 1 } }], 1],
    [{ track_index: -1 }, 3, 1, false, [], 3],
    [{ track_index: 2 }, 1, 1, true, [], 1],
    [{ track_index: 2 }, 3, -1, true, [], 3],
  ])('moves device %#', async (target, index, before, newScript, calls, answer) => {
    const recorder = commandRecorder({ move_device: {} });
    expect(await moveDeviceTo(makeAssistantCommand(recorder.send), target, index, before, newScript)).toBe(answer);
    expect(recorder.calls).toEqual(calls);
  });
});
