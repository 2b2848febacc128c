"""The probe: what this Live lets a script do, asked without changing the
set, on an empty set, a full one and an older Live; a member that Live
answers with a runtime error counts as not offered instead of failing it."""

import unittest

from harness import CommandTestCase, basic_set
from Live.Track import Track

FLAGS = ["undo_steps", "capture_midi", "arrangement_midi_clips", "arrangement_audio_clips",
         "insert_device", "session_audio_clips", "audio_to_midi", "song_key", "groove_pool",
         "take_lanes", "link", "scene_signatures", "return_tracks", "insert_chain"]
KEYS = ["bridge", "live_version"] + FLAGS + [
    "not_in_live_api", "arrangement_envelopes", "arrangement_envelope_test",
    "arrangement_envelope_writes", "arrangement_automation"]
FULL = basic_set(
    tracks=[
        {"name": "Pads", "kind": "audio", "arrangement_clips": [{"start": 0, "name": "Air"}]},
        {"name": "Keys", "devices": [{"preset": "Audio Effect Rack"}]},
        {"name": "Lead", "devices": [{"preset": "Operator"}],
         "arrangement_clips": [{"start": 4, "length": 8, "name": "Hook"}]},
    ],
)


class RaisingTrack(Track):
    """A track whose take lanes Live answers with a runtime error."""

    @property
    def take_lanes(self):
        raise RuntimeError("Take lanes are not available for this track")


class ProbeTestCase(CommandTestCase):

    def probe(self, **params):
        before, _ = self.journal()
        result = self.result("probe", **params)
        self.assertEqual(before, self.journal()[0], "the probe changes nothing")
        return result


class EmptySetTest(ProbeTestCase):
    FIXTURE = basic_set(tracks=[], scenes=[], returns=[])

    def test_flags_that_need_a_track_are_false(self):
        probe = self.probe(deep=True)
        self.assertEqual(KEYS[:-4] + ["arrangement_envelopes", "arrangement_envelope_writes",
                                      "arrangement_automation", "surface"], list(probe))
        for flag in ("arrangement_midi_clips", "arrangement_audio_clips", "insert_device",
                     "session_audio_clips", "take_lanes", "scene_signatures"):
            self.assertIs(False, probe[flag], flag)
        self.assertEqual("no MIDI arrangement clip with a device to test on",
                         probe["arrangement_envelopes"])
        self.assertEqual(9, len(probe["not_in_live_api"]))
        self.assertEqual({"song": True, "track": False, "clip": False, "scene": False,
                          "mixer": False, "master_mixer": True},
                         {k: bool(v) for k, v in probe["surface"].items()})


class FullSetTest(ProbeTestCase):
    FIXTURE = FULL

    def test_full_set(self):
        probe = self.probe()
        self.assertEqual(KEYS, list(probe))
        self.assertEqual(("0.9.0", "12.1.10"), (probe["bridge"], probe["live_version"]))
        offered = [flag for flag in FLAGS if probe[flag]]
        self.assertEqual(["undo_steps", "capture_midi", "arrangement_midi_clips", "song_key",
                          "groove_pool", "link", "scene_signatures", "return_tracks"], offered)
        # the first MIDI track with devices and an arrangement clip is asked, not the first track
        self.assertEqual({"track": "Lead", "clip": "Hook"}, probe["arrangement_envelope_test"])
        self.assertEqual("none yet; create_automation_envelope is available",
                         probe["arrangement_envelopes"])

    def test_runtime_errors_count_as_not_offered(self):
        song = self.host.song
        self.on_main(lambda: setattr(song._tracks[0], "__class__", RaisingTrack))
        self.assertIs(False, self.probe()["take_lanes"])

    def test_deep_lists_the_surfaces(self):
        surface = self.probe(deep=True)["surface"]
        self.assertIn("create_midi_track", surface["song"])
        self.assertIn("arrangement_clips", surface["track"])
        self.assertEqual(sorted(surface["clip"]), surface["clip"])
        self.assertIn("crossfader", surface["master_mixer"])
        self.assertFalse(any(name.startswith("_") for names in surface.values() for name in names))


class NewerLiveTest(ProbeTestCase):
    FIXTURE = dict(FULL, live_version="12.3.0")

    def test_racks_offer_chains(self):
        self.assertTrue(self.probe()["insert_chain"])


if __name__ == "__main__":
    unittest.main()
