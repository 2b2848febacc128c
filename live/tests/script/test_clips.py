"""Session clips and notes: reads, writes (each one undo step), refusals that
change nothing, notes validated before any is removed, notes in a loop that
ends past the clip's length, and the Live versions whose calls answer
nothing."""

import unittest

from clip_sets import CLIP_SET, ClipTestCase
from harness import basic_set

RIFF = [{"pitch": 60, "start": 0.0, "duration": 1.0, "velocity": 100, "mute": False},
        {"pitch": 62, "start": 1.5, "duration": 0.5, "velocity": 90, "mute": False}]


class ClipReadsTest(ClipTestCase):

    def test_clips_and_notes(self):
        client = self.client()
        every = client.result("get_clips")
        self.assertEqual(["tracks", "scene_count", "track_epoch"], list(every))
        self.assertEqual(4, every["scene_count"])
        self.assertEqual([("Bass", 4, ["Riff", "Late Loop"]), ("Keys", 4, []),
                          ("Loops", 4, ["Break"]), ("Group", 4, [])],
                         [(t["name"], t["slots"], [c["name"] for c in t["clips"]])
                          for t in every["tracks"]])
        self.assertEqual(["index", "name", "slots", "clips"], list(every["tracks"][0]))
        one = client.result("get_clips", {"track_index": 2})["tracks"]
        self.assertEqual([(2, "Loops")], [(t["index"], t["name"]) for t in one])
        self.assertEqual({"index": 0, "name": "Break", "length": 8.0, "is_midi": False,
                          "playing": False, "looping": True, "loop_start": 0.0,
                          "loop_end": 8.0, "colour": "#888888"}, one[0]["clips"][0])

        notes = client.result("get_clip_notes", {})
        self.assertEqual(["track", "clip", "length", "notes", "track_epoch"], list(notes))
        self.assertEqual(("Bass", "Riff", 4.0, RIFF),
                         (notes["track"], notes["clip"], notes["length"], notes["notes"]))

    def test_notes_of_a_loop_that_ends_past_the_length_are_read(self):
        late = self.client().result("get_clip_notes", {"clip_index": 1})
        self.assertEqual(4.0, late["length"])
        self.assertEqual([1.0, 6.0], [n["start"] for n in late["notes"]])

    def test_read_refusals(self):
        client = self.client()
        for params, message in [
            ({"track_index": 2}, "Break is an audio clip"),
            ({"clip_index": 2}, "Slot 2 on Bass has no clip"),
            ({"clip_index": 9}, "Clip slot 9 does not exist on Bass"),
            ({"track_index": 7}, "Track 7 does not exist"),
        ]:
            with self.subTest(params=params):
                self.assertEqual({"status": "error", "message": message},
                                 client.request("get_clip_notes", params))
        self.assertEqual("Track 9 does not exist",
                         client.request("get_clips", {"track_index": 9})["message"])


class ClipWritesTest(ClipTestCase):

    def test_results_defaults_and_what_live_holds(self):
        client = self.client()
        notes = [{"pitch": 67, "start": 0.5, "duration": 0.25, "velocity": 80}]

        def slot(track, index, read):
            return lambda: read(self.slot_clip(track, index))

        def pitches(clip):
            return sorted(n._pitch for n in clip._notes)

        # kind, params, result, what Live holds then, undo steps (none for no change)
        for kind, params, expected, seen, held, steps in [
            ("create_midi_clip", {"track_index": 1},
             {"track": "Keys", "clip_index": 0, "clip": "", "length": 4.0},
             slot(1, 0, lambda c: (c._name, c.length, pitches(c))), ("", 4.0, []), 1),
            ("create_midi_clip", {"track_index": 1, "clip_index": 0, "replace": True,
                                  "length": 2, "name": "Hook", "notes": notes},
             {"track": "Keys", "clip_index": 0, "clip": "Hook", "length": 2.0},
             slot(1, 0, lambda c: (c._name, c.length, pitches(c))), ("Hook", 2.0, [67]), 1),
            ("set_clip_notes", {"notes": notes}, {"track": "Bass", "clip": "Riff", "notes": 1},
             slot(0, 0, pitches), [67], 1),
            ("add_clip_notes", {"notes": RIFF}, {"track": "Bass", "clip": "Riff", "added": 2},
             slot(0, 0, pitches), [60, 62, 67], 1),
            ("add_clip_notes", {}, {"track": "Bass", "clip": "Riff", "added": 0},
             slot(0, 0, pitches), [60, 62, 67], 0),
            ("set_clip_notes", {}, {"track": "Bass", "clip": "Riff", "notes": 0},
             slot(0, 0, pitches), [], 1),
            ("set_clip_name", {"name": "Groove"}, {"track": "Bass", "clip": "Groove"},
             slot(0, 0, lambda c: c._name), "Groove", 1),
            ("set_clip_name", {}, {"track": "Bass", "clip": "Groove"},
             slot(0, 0, lambda c: c._name), "Groove", 0),
            ("set_clip_loop", {"loop_end": 3, "looping": "false"},
             {"index": 0, "name": "Groove", "length": 4.0, "is_midi": True, "playing": False,
              "looping": False, "loop_start": 0.0, "loop_end": 3.0, "colour": "#888888"},
             slot(0, 0, lambda c: (c._looping, c._loop_end)), (False, 3.0), 1),
            ("duplicate_clip", {"to_track_index": 1, "to_clip_index": 2},
             {"track": "Keys", "clip_index": 2, "clip": "Groove"},
             slot(1, 2, lambda c: (c._name, c._loop_end)), ("Groove", 3.0), 1),
            ("duplicate_clip", {"clip_index": 1, "to_clip_index": 3},
             {"track": "Bass", "clip_index": 3, "clip": "Late Loop"},
             slot(0, 3, lambda c: c._name), "Late Loop", 1),
            ("duplicate_clip", {"clip_index": 1, "to_track_index": 1, "to_clip_index": 2,
                                "replace": 1},
             {"track": "Keys", "clip_index": 2, "clip": "Late Loop"},
             slot(1, 2, lambda c: c._name), "Late Loop", 1),
            ("fire_clip", {"clip_index": 1}, {"track": "Bass", "clip_index": 1, "fired": True},
             slot(0, 1, lambda c: c._is_playing), True, 0),
            ("fire_clip", {"clip_index": 1, "stop": True},
             {"track": "Bass", "clip_index": 1, "fired": False},
             slot(0, 1, lambda c: c._is_playing), False, 0),
            ("delete_clip", {"clip_index": 3}, {"track": "Bass", "deleted": "Late Loop"},
             lambda: self.slot_clip(0, 3), None, 1),
        ]:
            with self.subTest(kind=kind, params=params):
                result = self.result(client, kind, params, steps=steps)
                self.assertEqual(list(expected), list(result))
                self.assertEqual(expected, result)
                self.assertEqual(held, self.on_main(seen))

    def test_a_copy_onto_its_own_slot_keeps_the_clip(self):
        client = self.client()
        result = client.result("duplicate_clip", {"to_clip_index": 0, "replace": True})
        self.assertEqual("Riff", result["clip"])
        self.assertEqual(2, self.on_main(lambda: len(self.slot_clip(0, 0)._notes)))

    def test_replace_is_undone_in_one_step(self):
        client = self.client()
        before = self.state()
        self.result(client, "create_midi_clip", {"replace": True, "notes": RIFF[:1]})
        self.assertNotEqual(before, self.state())
        song = self.host.song
        self.on_main(lambda: song.undo())
        self.assertEqual(before, self.state())

    def test_refusals_change_nothing(self):
        self.assert_refusals(self.client(), [
            ("create_midi_clip", {}, "Slot 0 on Bass already holds 'Riff'"),
            ("create_midi_clip", {"track_index": 2, "clip_index": 1}, "Loops is not a MIDI track"),
            ("create_midi_clip", {"replace": True, "length": 0},
             "A clip needs a length above 0 beats (length 0)"),
            ("create_midi_clip", {"replace": True, "notes": [{"pitch": 60, "start": 0}]},
             "duration"),
            ("create_midi_clip", {"clip_index": 4}, "Clip slot 4 does not exist on Bass"),
            ("set_clip_notes", {"notes": RIFF + [{"start": 0, "duration": 1}]}, "pitch"),
            ("set_clip_notes", {"clip_index": 2}, "Slot 2 on Bass has no clip"),
            ("set_clip_notes", {"notes": "C E G"}, "notes must be a list of note objects"),
            ("add_clip_notes", {"notes": [{"pitch": 60, "start": 0, "duration": 1}, 62]},
             "Each note must be an object with pitch, start and duration"),
            ("set_clip_loop", {"looping": False, "loop_start": 5},
             "loop_start 5 must lie before loop_end 4"),
            ("set_clip_loop", {"looping": False, "loop_start": 2, "loop_end": 1},
             "loop_end 1 must lie after loop_start 2"),
            ("set_clip_loop", {"looping": "sometimes"},
             'looping must be true or false, not "sometimes"'),
            ("delete_clip", {"track_index": 1}, "Slot 0 on Keys has no clip"),
            ("duplicate_clip", {"to_clip_index": 1}, "Slot 1 on Bass already holds 'Late Loop'"),
            ("duplicate_clip", {"to_track_index": 1, "to_clip_index": 7},
             "Clip slot 7 does not exist on Keys"),
            ("duplicate_clip", {"to_track_index": 2, "to_clip_index": 3},
             "Cannot duplicate between audio and MIDI tracks"),
            ("duplicate_clip", {"to_track_index": 2, "to_clip_index": 0, "replace": True},
             "Cannot duplicate between audio and MIDI tracks"),
            ("duplicate_clip", {"clip_index": 2}, "Slot 2 on Bass has no clip"),
            ("duplicate_clip", {"to_track_index": 8}, "Track 8 does not exist"),
            ("record_into_slot", {}, "Slot 0 on Bass already holds 'Riff'"),
            ("record_into_slot", {"track_index": 3, "length": 4},
             "Group cannot record: only MIDI and audio tracks record into their slots"),
            ("duplicate_clip", {"to_track_index": 1, "to_clip_index": True},
             "to_clip_index must be an index, not true"),
            ("set_clip_notes", {"notes": {}}, "notes must be a list of note objects"),
            ("create_midi_clip", {"replace": True, "length": 2000000},
             "A clip can be at most 1576800 beats long (length 2e+06)"),
            ("capture_midi", {},
             "Nothing to capture: play something on an armed or monitored MIDI track first"),
        ])

    def test_notes_that_are_not_finite_are_refused_and_nothing_is_written(self):
        client = self.client()
        for note, message in [
            ({"pitch": float("inf"), "start": 0, "duration": 1}, "pitch must be a finite number, not inf"),
            ({"pitch": "nan", "start": 0, "duration": 1}, "pitch must be a finite number, not nan"),
            ({"pitch": 60, "start": float("-inf"), "duration": 1},
             "start must be a finite number, not -inf"),
            ({"pitch": 60, "start": 0, "duration": float("nan")},
             "duration must be a finite number, not nan"),
            ({"pitch": 60, "start": 0, "duration": 1, "velocity": "inf"},
             "velocity must be a finite number, not inf"),
            # what Live holds where no read or removal reaches it, or not at all
            ({"pitch": 200, "start": 0, "duration": 1}, "pitch 200 is not a MIDI note (0 to 127)"),
            ({"pitch": -1, "start": 0, "duration": 1}, "pitch -1 is not a MIDI note (0 to 127)"),
            ({"pitch": 60, "start": 0, "duration": 1, "velocity": 500},
             "velocity 500 is outside 0 to 127"),
            ({"pitch": 60, "start": 0, "duration": 0}, "duration 0 must be above 0 beats"),
            ({"pitch": 60, "start": -2, "duration": 1}, "start -2 lies before the clip start"),
            ({"pitch": True, "start": 0, "duration": 1}, "pitch must be a whole number, not true"),
        ]:
            for kind in ("set_clip_notes", "add_clip_notes", "create_midi_clip"):
                with self.subTest(kind=kind, note=note):
                    before = self.state()
                    reply, steps = self.write(client, kind, {"replace": True,
                                                             "notes": RIFF + [note]})
                    self.assertEqual({"status": "error", "message": message}, reply)
                    self.assertEqual((before, 0), (self.state(), steps))

    def test_notes_in_a_loop_past_the_length_are_replaced(self):
        client = self.client()
        self.result(client, "set_clip_notes", {"clip_index": 1, "notes": RIFF})
        self.assertEqual([(60, 0.0), (62, 1.5)], self.on_main(lambda: sorted(
            (n._pitch, n._start_time) for n in self.slot_clip(0, 1)._notes)))

    def test_recording_into_a_slot(self):
        client = self.client()
        result = self.result(client, "record_into_slot", {"track_index": 1, "clip_index": 1,
                                                          "length": 8})
        self.assertEqual({"track": "Keys", "clip_index": 1, "recording": True, "length": 8.0},
                         result)
        self.assertEqual((True, True, 8.0), self.on_main(lambda: (
            self.host.song._tracks[1]._arm, self.slot_clip(1, 1)._is_recording,
            self.slot_clip(1, 1).length)))
        plain = client.result("record_into_slot", {"track_index": 1, "clip_index": 2,
                                                   "length": 0})
        self.assertEqual(None, plain["length"])


class CaptureTest(ClipTestCase):
    FIXTURE = dict(CLIP_SET, can_capture_midi=True)

    def test_capture_destinations_ignore_letter_case(self):
        client = self.client()
        for destination, number in [("Session", 1), ("ARRANGEMENT", 2), ("auto", 0),
                                    ("elsewhere", 0)]:
            with self.subTest(destination=destination):
                result = client.result("capture_midi", {"destination": destination})
                self.assertEqual({"captured": True, "destination": destination.lower()},
                                 {k: result[k] for k in ("captured", "destination")})
                self.assertEqual(number, self.on_main(lambda: self.host.song._captured[-1]))
        self.assertEqual("auto", client.result("capture_midi")["destination"])


class Live11Test(ClipTestCase):
    """Live 11.0 answers create_clip and add_new_notes with nothing."""
    FIXTURE = dict(CLIP_SET, live_version="11.0.0")

    def test_a_new_clip_is_found_in_its_slot(self):
        client = self.client()
        result = self.result(client, "create_midi_clip", {
            "track_index": 1, "name": "Pads", "notes": RIFF})
        self.assertEqual("Pads", result["clip"])
        self.assertEqual(RIFF, client.result("get_clip_notes", {"track_index": 1})["notes"])


class Live120Test(Live11Test):
    """Live 12.0.0 answers create_clip with nothing again."""
    FIXTURE = dict(CLIP_SET, live_version="12.0.0")


if __name__ == "__main__":
    unittest.main()
