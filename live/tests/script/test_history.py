"""Undo and redo through the script: each takes back or brings back one whole
step of Live's history, and says so when there is none."""

import unittest

from clip_sets import ClipTestCase

CHORD = [{"pitch": 57, "start": 0.0, "duration": 4.0, "velocity": 96}]


class HistoryTest(ClipTestCase):

    def test_undo_takes_back_one_command_and_redo_brings_it_back(self):
        client = self.client()
        before = self.state()
        client.result("create_midi_clip", {"track_index": 0, "clip_index": 2, "name": "Chords",
                                           "length": 4.0, "notes": CHORD})
        client.result("set_clip_envelope", {"track_index": 0, "clip_index": 2, "device_index": 1,
                                            "parameter": "Frequency", "points": [{"time": 0, "value": 0.2}, {"time": 4, "value": 0.9}]})
        written = self.state()
        steps = self.undo_steps()
        self.assertIs(True, client.result("undo")["undone"])
        self.assertEqual(steps - 1, self.undo_steps())  # undo itself is no step
        self.assertIs(True, client.result("undo")["undone"])
        self.assertEqual(before, self.state())
        client.result("undo", {"redo": True})
        self.assertIs(True, client.result("undo", {"redo": True})["redone"])
        self.assertEqual(written, self.state())

    def test_nothing_to_undo_or_redo(self):
        client = self.client()
        for params, message in [({}, "Nothing to undo"), ({"redo": True}, "Nothing to redo")]:
            with self.subTest(params=params):
                self.assertEqual({"status": "error", "message": message}, client.request("undo", params))


if __name__ == "__main__":
    unittest.main()
