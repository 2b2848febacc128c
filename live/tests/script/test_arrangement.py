"""Arrangement clips: reads, writes in place, moves (never losing the only
copy), copies that Live cuts clips for, and tiling a clip along the
arrangement as one undo step, capped at 512 copies."""

import unittest

from clip_sets import CLIP_SET, ClipTestCase
from Live.Clip import MidiNoteSpecification

NOTES = [{"pitch": 72, "start": 0.0, "duration": 0.5, "velocity": 100, "mute": False}]


class ArrangementReadsTest(ClipTestCase):

    def test_clips_and_notes(self):
        client = self.client()
        every = client.result("get_arrangement_clips")["tracks"]
        self.assertEqual([("Bass", ["Verse", "Chorus"]), ("Keys", []), ("Loops", ["Break"]),
                          ("Group", [])],
                         [(t["name"], [c["name"] for c in t["clips"]]) for t in every])
        self.assertEqual(["index", "name", "clips"], list(every[0]))
        self.assertEqual({"name": "Break", "start": 4.0, "end": 12.0, "length": 8.0,
                          "is_midi": False, "colour": "#888888"}, every[2]["clips"][0])
        one = client.result("get_arrangement_clips", {"track_index": 2})["tracks"]
        self.assertEqual([2], [t["index"] for t in one])

        notes = client.result("get_arrangement_clip_notes", {"start": 0.0005})
        self.assertEqual(["track", "clip", "length", "start", "notes", "track_epoch"], list(notes))
        self.assertEqual(("Bass", "Verse", 4.0, 0.0, [48]),
                         (notes["track"], notes["clip"], notes["length"], notes["start"],
                          [n["pitch"] for n in notes["notes"]]))
        for params, message in [({"start": 3}, "No clip starts at 3.0 on Bass"),
                                ({"track_index": 2, "start": 4}, "Break is an audio clip")]:
            with self.subTest(params=params):
                self.assertEqual(message,
                                 client.request("get_arrangement_clip_notes", params)["message"])


class ArrangementWritesTest(ClipTestCase):

    def test_results_and_what_live_holds(self):
        client = self.client()
        for kind, params, expected, lane in [
            ("create_arrangement_clip", {"start": 8, "name": "Bridge", "notes": NOTES},
             {"track": "Bass", "clip": "Bridge", "start": 8.0, "length": 4.0},
             [(0.0, 4.0, "Verse"), (8.0, 12.0, "Bridge"), (16.0, 20.0, "Chorus")]),
            ("create_arrangement_clip", {"start": 16.0005, "length": 2, "replace": True},
             {"track": "Bass", "clip": "", "start": 16.0005, "length": 2.0},
             [(0.0, 4.0, "Verse"), (8.0, 12.0, "Bridge"), (16.0005, 18.0005, "")]),
            ("delete_arrangement_clip", {"start": 8},
             {"track": "Bass", "deleted": "Bridge"},
             [(0.0, 4.0, "Verse"), (16.0005, 18.0005, "")]),
            ("set_arrangement_clip_notes", {"notes": NOTES},
             {"track": "Bass", "clip": "Verse", "start": 0.0, "notes": 1},
             [(0.0, 4.0, "Verse"), (16.0005, 18.0005, "")]),
        ]:
            with self.subTest(kind=kind, params=params):
                result = self.result(client, kind, params)
                self.assertEqual(list(expected), list(result))
                self.assertEqual(expected, result)
                self.assertEqual(lane, self.lane(0))
        self.assertEqual(NOTES, client.result("get_arrangement_clip_notes", {})["notes"])

    def test_notes_are_replaced_in_place_over_the_whole_loop(self):
        client = self.client()
        song = self.host.song

        def loop_past_the_length():
            verse = song._tracks[0]._arrangement_clips[0]
            verse._loop_end = 8.0
            verse.add_new_notes((MidiNoteSpecification(50, 6.0, 1.0),))
            verse._color = 0x123456
            return verse

        verse = self.on_main(loop_past_the_length)
        self.result(client, "set_arrangement_clip_notes", {"notes": NOTES})
        self.assertEqual(([72], 0x123456, False), self.on_main(lambda: (
            [n._pitch for n in verse._notes], verse._color, verse._deleted)))

    def test_refusals_change_nothing(self):
        self.assert_refusals(self.client(), [
            ("create_arrangement_clip", {"start": 16.0005},
             "Bass already has 'Chorus' at 16.0"),
            ("create_arrangement_clip", {"track_index": 2}, "Loops is not a MIDI track"),
            ("create_arrangement_clip", {"start": 8, "length": -1},
             "A clip needs a length above 0 beats (length -1)"),
            ("create_arrangement_clip", {"start": -4, "replace": True},
             "A clip must lie from beat 0 to 1576800 (start -4, length 4)"),
            ("create_arrangement_clip", {"start": 16, "length": 1576790, "replace": True},
             "A clip must lie from beat 0 to 1576800 (start 16, length 1.57679e+06)"),
            ("create_arrangement_clip", {"start": 16, "replace": True,
                                         "notes": [{"pitch": 60, "duration": 1}]}, "start"),
            ("delete_arrangement_clip", {"start": 2}, "No clip starts at 2.0 on Bass"),
            ("set_arrangement_clip_notes", {"notes": NOTES + [{"pitch": 1e400, "start": 0,
                                                               "duration": 1}]},
             "pitch must be a finite number, not inf"),
            ("set_arrangement_clip_notes", {"track_index": 2, "start": 4},
             "Break is an audio clip"),
            ("move_arrangement_clip", {"start": 5}, "No clip starts at 5.0 on Bass"),
            ("move_arrangement_clip", {"to_track_index": 2, "to_start": 30},
             "Cannot duplicate between audio and MIDI tracks"),
            ("duplicate_to_arrangement", {"clip_index": 3}, "Slot 3 on Bass has no clip"),
            ("duplicate_to_arrangement", {"starts": [0, "later"]},
             "could not convert string to float: 'later'"),
            ("fill_arrangement", {"clip_index": 2}, "Slot 2 on Bass has no clip"),
            ("set_arrangement_clip_notes", {"notes": {}}, "notes must be a list of note objects"),
            ("set_arrangement_clip_notes", {"notes": [{"pitch": 60, "start": 0, "duration": 1,
                                                       "velocity": 128}]},
             "velocity 128 is outside 0 to 127"),
            ("move_arrangement_clip", {"track_index": True}, "track_index must be an index, not true"),
        ])


class MoveTest(ClipTestCase):

    def test_moves_leave_one_copy_in_its_new_place(self):
        client = self.client()
        chorus = (16.0, 20.0, "Chorus")
        for params, lane, steps in [
            ({"to_start": 0}, [(0.0, 4.0, "Verse"), chorus], 0),
            ({"to_start": 0.0005}, [(0.0, 4.0, "Verse"), chorus], 0),
            ({"to_start": 2}, [(2.0, 6.0, "Verse"), chorus], 1),  # over itself, later
            ({"start": 2, "to_start": 1}, [(1.0, 5.0, "Verse"), chorus], 1),  # earlier
            ({"start": 1, "to_start": 40}, [chorus, (40.0, 44.0, "Verse")], 1),
            ({"start": 40, "to_start": 18}, [(18.0, 22.0, "Verse")], 1),  # over another
        ]:
            with self.subTest(params=params):
                result = self.result(client, "move_arrangement_clip", params, steps=steps)
                self.assertEqual({"track": "Bass", "clip": "Verse",
                                  "start": float(params["to_start"])}, result)
                self.assertEqual(lane, [c for c in self.lane(0) if c[1] - c[0] > 2.5])
        # Moved from the start of the Chorus over it, nothing of the Chorus is left
        # beside the Verse but what lay before it.
        self.assertEqual([(16.0, 18.0, "Chorus"), (18.0, 22.0, "Verse")], self.lane(0))

    def test_a_move_to_another_track(self):
        client = self.client()
        result = self.result(client, "move_arrangement_clip",
                             {"start": 16, "to_track_index": 1, "to_start": 4})
        self.assertEqual({"track": "Keys", "clip": "Chorus", "start": 4.0}, result)
        self.assertEqual([(0.0, 4.0, "Verse")], self.lane(0))
        self.assertEqual([(4.0, 8.0, "Chorus")], self.lane(1))


class CopiesTest(ClipTestCase):

    def test_a_copy_over_another_clip_says_what_live_cut(self):
        client = self.client()
        self.result(client, "create_midi_clip", {"track_index": 1, "length": 5, "name": "Five"})
        self.result(client, "create_arrangement_clip", {"track_index": 1, "start": 12,
                                                        "name": "Later"})
        result = self.result(client, "duplicate_to_arrangement", {"track_index": 1, "start": 11})
        self.assertEqual(["track", "clip", "start", "starts", "length", "trimmed", "warning"],
                         list(result))
        self.assertEqual({"track": "Keys", "clip": "Five", "start": 11.0, "starts": [11.0],
                          "length": 5.0,
                          "trimmed": [{"clip": "Later", "start": 12.0, "end": 16.0}],
                          "warning": "The copy overlaps 1 clip(s); Live cut them where it lands. "
                                     "Shorten the copy or move them if that was not meant."},
                         result)
        self.assertEqual([(11.0, 16.0, "Five")], self.lane(1))

        plain = self.result(client, "duplicate_to_arrangement", {"starts": [32, 36]})
        self.assertEqual({"track": "Bass", "clip": "Riff", "start": 32.0, "starts": [32.0, 36.0],
                          "length": 4.0}, plain)
        self.assertEqual([(32.0, 36.0, "Riff"), (36.0, 40.0, "Riff")], self.lane(0)[-2:])

    def test_copies_that_overlap_each_other(self):
        client = self.client()
        self.result(client, "create_midi_clip", {"track_index": 1, "name": "Hook"})
        result = self.result(client, "duplicate_to_arrangement", {"track_index": 1,
                                                                  "starts": [0, 2]})
        self.assertEqual([{"clip": "Hook", "start": 0.0, "end": 4.0}], result["trimmed"])
        self.assertEqual([(0.0, 2.0, "Hook"), (2.0, 6.0, "Hook")], self.lane(1))

    def test_what_copies_cut_is_named_by_the_clip_cut(self):
        client = self.client()
        self.result(client, "create_midi_clip", {"track_index": 1, "name": "Hook"})
        for start, name in ((0, "Intro"), (8, "Outro")):
            self.result(client, "create_arrangement_clip", {"track_index": 1, "start": start,
                                                            "name": name})
        result = self.result(client, "duplicate_to_arrangement", {"track_index": 1,
                                                                  "starts": [2, 4, 7]})
        self.assertEqual([{"clip": "Intro", "start": 0.0, "end": 4.0},
                          {"clip": "Hook", "start": 2.0, "end": 6.0},
                          {"clip": "Hook", "start": 4.0, "end": 8.0},
                          {"clip": "Outro", "start": 8.0, "end": 12.0}],
                         sorted(result["trimmed"], key=lambda cut: cut["start"]))
        self.assertEqual([(0.0, 2.0, "Intro"), (2.0, 4.0, "Hook"), (4.0, 7.0, "Hook"),
                          (7.0, 11.0, "Hook"), (11.0, 12.0, "Outro")], self.lane(1))

    def test_fill(self):
        client = self.client()
        for params, expected in [
            ({"start": 32, "length": 10}, {"copies": 2, "covered": 8.0, "short_by": 2.0,
                                           "overrun": 0.0}),
            ({"start": 64, "length": 3}, {"copies": 1, "covered": 4.0, "short_by": 0.0,
                                          "overrun": 1.0}),
            ({"start": 96, "length": 3, "at_least_one": False},
             {"copies": 0, "covered": 0.0, "short_by": 3.0, "overrun": 0.0}),
            ({"start": 128}, {"copies": 1, "covered": 4.0, "short_by": 0.0, "overrun": 0.0}),
        ]:
            with self.subTest(params=params):
                result = self.result(client, "fill_arrangement", params,
                                     steps=1 if expected["copies"] else 0)
                self.assertEqual(["track", "clip", "start", "copies", "covered", "short_by",
                                  "overrun"], list(result))
                self.assertEqual(dict({"track": "Bass", "clip": "Riff",
                                       "start": float(params["start"])}, **expected), result)
        self.assertEqual([32.0, 36.0, 64.0, 128.0], [c[0] for c in self.lane(0)][2:])

    def test_a_fill_over_clips_is_one_step_and_says_what_it_cut(self):
        client = self.client()
        before = self.state()
        result = self.result(client, "fill_arrangement", {"start": 2, "length": 16})
        self.assertEqual([{"clip": "Verse", "start": 0.0, "end": 4.0},
                          {"clip": "Chorus", "start": 16.0, "end": 20.0}], result["trimmed"])
        self.assertEqual([(0.0, 2.0, "Verse"), (2.0, 6.0, "Riff"), (6.0, 10.0, "Riff"),
                          (10.0, 14.0, "Riff"), (14.0, 18.0, "Riff"), (18.0, 20.0, "Chorus")],
                         self.lane(0))
        song = self.host.song
        self.on_main(lambda: song.undo())
        self.assertEqual(before, self.state())

    def test_a_fill_stops_at_512_copies(self):
        client = self.client()
        self.result(client, "create_midi_clip", {"track_index": 1, "length": 0.25})
        result = self.result(client, "fill_arrangement", {"track_index": 1, "length": 1000})
        self.assertEqual((512, 128.0, 872.0), (result["copies"], result["covered"],
                                               result["short_by"]))
        self.assertEqual(512, len(self.lane(1)))


class Live12ArrangementTest(ClipTestCase):
    """Live 12.2 answers the new arrangement clip; Live 11 cannot make one."""
    FIXTURE = dict(CLIP_SET, live_version="12.2.5")

    def test_create(self):
        result = self.result(self.client(), "create_arrangement_clip",
                             {"track_index": 1, "start": 4, "name": "New", "notes": NOTES})
        self.assertEqual({"track": "Keys", "clip": "New", "start": 4.0, "length": 4.0}, result)


class Live11ArrangementTest(ClipTestCase):
    FIXTURE = dict(CLIP_SET, live_version="11.3.43")

    def test_create_names_the_version_needed(self):
        self.assert_refusals(self.client(), [
            ("create_arrangement_clip", {"track_index": 1},
             "Creating arrangement clips needs Live 12.1.10 or later")])


if __name__ == "__main__":
    unittest.main()
