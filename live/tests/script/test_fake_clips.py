"""The fake Live's clips, slots, arrangement lanes and envelopes keep to what
Live documents, refusals included, so that the script is judged against Live
and not against a kinder stand-in."""

import unittest

from clip_sets import CLIP_SET
from harness import FAKE_LIVE_DIR  # noqa: F401 (puts the fake on the path)

import set_builder
from Live import _runtime
from Live.Clip import MidiNoteSpecification


class FakeClipsTest(unittest.TestCase):

    def open(self, **changes):
        _runtime.set_main_thread()
        self.addCleanup(_runtime.clear_main_thread)
        fixture = dict(CLIP_SET)
        fixture.update(changes)
        self.song = set_builder.build_song(fixture)
        return self.song

    def test_refusals(self):
        song = self.open()
        bass, keys, loops = song.tracks[0], song.tracks[1], song.tracks[2]
        riff = bass.clip_slots[0].clip
        verse = bass.arrangement_clips[0]
        brk = loops.clip_slots[0].clip
        for what, act, error in [
            ("start_time is read-only", lambda: setattr(verse, "start_time", 2.0), AttributeError),
            ("length is read-only", lambda: setattr(riff, "length", 2.0), AttributeError),
            ("a name is text", lambda: setattr(riff, "name", 5), TypeError),
            ("notes are specifications", lambda: riff.add_new_notes(((60, 0.0, 1.0, 100, False),)),
             TypeError),
            ("a note pitch is an integer", lambda: MidiNoteSpecification(60.5, 0.0, 1.0), TypeError),
            ("audio clips have no notes", lambda: brk.get_notes_extended(0, 128, 0.0, 4.0),
             RuntimeError),
            ("MIDI clips have no gain", lambda: riff.gain, RuntimeError),
            ("MIDI clips have no warp mode", lambda: setattr(riff, "warp_mode", 4), RuntimeError),
            ("a loop start at its end", lambda: setattr(riff, "loop_start", 4.0), RuntimeError),
            ("a marker end before its start", lambda: setattr(riff, "end_marker", 0.0),
             RuntimeError),
            ("a filled slot", lambda: bass.clip_slots[0].create_clip(4.0), RuntimeError),
            ("an audio track's slot", lambda: loops.clip_slots[1].create_clip(4.0), RuntimeError),
            ("a length of 0", lambda: keys.clip_slots[0].create_clip(0.0), RuntimeError),
            ("a length beyond the arrangement", lambda: keys.clip_slots[0].create_clip(2e6),
             RuntimeError),
            ("an arrangement clip ending beyond it", lambda: bass.create_midi_clip(1576000.0,
                                                                                    1000.0),
             RuntimeError),
            ("an empty slot's delete", lambda: keys.clip_slots[0].delete_clip(), RuntimeError),
            ("an empty slot's copy", lambda: keys.clip_slots[0].duplicate_clip_to(
                keys.clip_slots[1]), RuntimeError),
            ("MIDI into audio", lambda: bass.clip_slots[0].duplicate_clip_to(loops.clip_slots[1]),
             RuntimeError),
            ("another track's clip", lambda: keys.delete_clip(verse), RuntimeError),
            ("an audio clip onto a MIDI lane", lambda: bass.duplicate_clip_to_arrangement(brk, 0.0),
             RuntimeError),
            ("a negative time", lambda: bass.duplicate_clip_to_arrangement(riff, -1.0),
             RuntimeError),
            ("a record length into a filled slot",
             lambda: bass.clip_slots[0].fire(record_length=4.0), RuntimeError),
            ("an arrangement envelope", lambda: verse.create_automation_envelope(
                bass.mixer_device.volume), RuntimeError),
            ("another track's parameter", lambda: riff.create_automation_envelope(
                keys.mixer_device.volume), RuntimeError),
            ("Capture MIDI with nothing played", lambda: song.capture_midi(0), RuntimeError),
            # the note ranges of Live's object model
            ("a pitch above 127", lambda: MidiNoteSpecification(128, 0.0, 1.0), ValueError),
            ("a pitch below 0", lambda: MidiNoteSpecification(-1, 0.0, 1.0), ValueError),
            ("a velocity above 127", lambda: MidiNoteSpecification(60, 0.0, 1.0, 500.0),
             ValueError),
            ("a probability above 1", lambda: MidiNoteSpecification(60, 0.0, 1.0,
                                                                    probability=1.5), ValueError),
            ("a release velocity below 0", lambda: MidiNoteSpecification(
                60, 0.0, 1.0, release_velocity=-1.0), ValueError),
            ("a colour outside the palette", lambda: setattr(riff, "color_index", 70), ValueError),
            ("a colour beyond 24 bits", lambda: setattr(riff, "color", 0x1000000), ValueError),
            ("a clip signature of 4/6", lambda: setattr(riff, "signature_denominator", 6),
             ValueError),
        ]:
            with self.subTest(what):
                with self.assertRaises(error):
                    act()

    def test_envelopes(self):
        song = self.open()
        bass = song.tracks[0]
        riff = bass.clip_slots[0].clip
        volume = bass.mixer_device.volume
        self.assertIsNone(riff.automation_envelope(volume))
        self.assertIsNone(bass.arrangement_clips[0].automation_envelope(volume))
        envelope = riff.create_automation_envelope(volume)
        envelope.insert_step(0.0, 0.0, 0.2)
        envelope.insert_step(2.0, 0.0, 0.6)
        self.assertEqual((0.2, 0.4, 0.6), (envelope.value_at_time(0.0),
                                           envelope.value_at_time(1.0),
                                           envelope.value_at_time(3.0)))
        with self.assertRaises(RuntimeError):
            envelope.insert_step(1.0, 0.0, 1.5)  # outside the parameter's range
        self.assertTrue(riff.has_envelopes)
        riff.clear_envelope(volume)
        self.assertIsNone(riff.automation_envelope(volume))
        self.assertEqual("AutomationEnvelope", type(envelope).__name__)

    def test_version_differences(self):
        for version, creates, answer in [("11.3.43", False, None), ("12.1.10", True, None),
                                         ("12.2.5", True, "Clip")]:
            with self.subTest(version=version):
                song = self.open(live_version=version)
                keys = song.tracks[1]
                if not creates:
                    with self.assertRaises(AttributeError):
                        keys.create_midi_clip
                    continue
                made = keys.create_midi_clip(4.0, 4.0)
                self.assertEqual(answer, made and type(made).__name__)
                self.assertEqual([4.0], [c.start_time for c in keys.arrangement_clips])
        song = self.open(live_version="11.0.0")
        keys = song.tracks[1]
        self.assertIsNone(keys.clip_slots[0].create_clip(4.0))
        self.assertIsNone(keys.clip_slots[0].clip.add_new_notes(
            (MidiNoteSpecification(60, 0.0, 1.0),)))

    def test_a_copy_cuts_what_it_covers_on_the_lane(self):
        song = self.open()
        bass = song.tracks[0]
        riff = bass.clip_slots[0].clip
        bass.duplicate_clip_to_arrangement(bass.clip_slots[1].clip, 15.0)  # 4 beats over 15..19
        bass.duplicate_clip_to_arrangement(riff, 2.0)                      # over the Verse's end
        placed = [(c.start_time, c.end_time, c.name) for c in bass.arrangement_clips]
        self.assertEqual([(0.0, 2.0, "Verse"), (2.0, 6.0, "Riff"), (15.0, 19.0, "Late Loop"),
                          (19.0, 20.0, "Chorus")], placed)
        self.assertEqual(2.0, bass.arrangement_clips[0].length)
        song.undo()
        song.undo()
        self.assertEqual([(0.0, 4.0, "Verse"), (16.0, 20.0, "Chorus")],
                         [(c.start_time, c.end_time, c.name) for c in bass.arrangement_clips])


if __name__ == "__main__":
    unittest.main()
