"""The reads of the set as a whole: session info, tracks, meters, routing and
scenes, as the script answers them from the fake Live, on each Live version
whose API differs; reads leave Live's undo history alone."""

import contextlib
import copy
import os
import time
import unittest

from harness import SCRIPT_DIR, FakeLiveHost, HostTestCase, ScriptClient, basic_set, error

SET = basic_set(
    tempo=128.0, signature=[3, 4], root_note=9, scale_name="Minor", swing=0.25,
    loop={"on": True, "start": 8.0, "length": 16.0}, tuning="Just Intonation",
    scenes=[{"name": "Intro", "tempo": 124, "signature": [7, 8]}, {"name": "Drop"}, {}],
    tracks=[
        {"name": "Drums", "kind": "group", "folded": True, "meters": {"level": 0.6}},
        {"name": "Kick", "kind": "audio", "group": "Drums", "crossfade": "B",
         "sends": [0.5, 0.0, 0.25], "meters": {"left": 0.5, "right": 0.4, "level": 0.5},
         "devices": [{"name": "Slapback", "class_name": "Delay"},
                     {"name": "EQ Eight", "class_name": "Eq8"},
                     {"name": "Plate and Tape", "class_name": "AudioEffectGroupDevice"},
                     {"name": "ValhallaVintageVerb", "class_name": "PluginDevice"}]},
        {"name": "Bass", "devices": [{"name": "Operator", "class_name": "Operator",
                                      "type": "instrument"}],
         "meters": {"left": 0.3, "right": 0.2, "level": 0.3},
         "arrangement_clips": [{"start": 0.0, "length": 32.0}]},
        {"name": "Keys"},  # no instrument: MIDI out, so Live has no left and right meters
    ],
    returns=[{"name": "A-Reverb", "meters": {"level": 0.2},
              "devices": [{"name": "Big Room", "class_name": "Reverb"}]},
             {"name": "B-Delay", "devices": [{"name": "Ping Pong",
                                               "class_name": "PingPongDelay"}]}],
    master={"name": "Main", "meters": {"left": 0.7, "right": 0.6, "level": 0.7}},
)

READS = ["get_session_info", "get_tracks", "get_track_meters", "get_all_meters", "get_routing",
         "get_scenes"]


class SessionReadsTest(HostTestCase):
    FIXTURE = SET

    def test_session_info(self):
        client = self.client()
        self.assertEqual([
            ("live_version", "12.1.10"), ("tempo", 128.0), ("signature_numerator", 3),
            ("signature_denominator", 4), ("is_playing", False), ("current_song_time", 0.0),
            ("song_length", 48.0), ("loop", True), ("loop_start", 8.0), ("loop_length", 16.0),
            ("track_count", 4), ("return_track_count", 2), ("scene_count", 3),
            ("root_note", 9), ("scale_name", "Minor"), ("swing_amount", 0.25),
            ("can_undo", False), ("tuning", "Just Intonation"), ("track_epoch", 1),
        ], list(client.result("get_session_info").items()))

        song = self.host.song

        def user_edits():
            song.tracks[3].name = "Pads"  # a step in Live's history
            song._tuning_system.name = ""

        self.on_main(user_edits)
        info = client.result("get_session_info")
        self.assertEqual((True, None), (info["can_undo"], info["tuning"]))

    def test_tracks_returns_and_main(self):
        result = self.client().result("get_tracks")
        drums, kick, bass, keys = result["tracks"]
        self.assertEqual(("group", True, True), (drums["type"], drums["is_group"],
                                                 drums["folded"]))
        self.assertEqual(("audio", "Drums", "B"), (kick["type"], kick["group"],
                                                   kick["crossfade"]))
        self.assertEqual([0, 1, 2, 3], [t["index"] for t in result["tracks"]])
        self.assertEqual({"track"}, {t["kind"] for t in result["tracks"]})
        self.assertNotIn("group", bass)
        self.assertNotIn("crossfade", keys)  # assigned to none
        self.assertEqual([(0, "return", "A-Reverb"), (1, "return", "B-Delay")],
                         [(r["index"], r["kind"], r["name"]) for r in result["returns"]])
        self.assertEqual((-1, "master", "Main"), (result["master"]["index"],
                                                  result["master"]["kind"],
                                                  result["master"]["name"]))
        self.assertNotIn("type", result["master"])
        self.assertEqual(1, result["track_epoch"])

    def test_meters_of_one_track(self):
        client = self.client()
        for params, expected in [
            ({"track_index": 1}, {"track": "Kick", "left": 0.5, "right": 0.4, "peak": 0.5}),
            ({}, {"track": "Drums", "left": 0.0, "right": 0.0, "peak": 0.6}),
            ({"track_index": 3}, {"track": "Keys", "left": None, "right": None, "peak": 0.0}),
            ({"track_index": -1}, {"track": "Main", "left": 0.7, "right": 0.6, "peak": 0.7}),
            ({"return_index": 0, "track_index": 1},
             {"track": "A-Reverb", "left": 0.0, "right": 0.0, "peak": 0.2}),
        ]:
            with self.subTest(params=params):
                result = client.result("get_track_meters", params)
                result.pop("track_epoch")
                self.assertEqual(expected, result)
        for params, message in [({"track_index": 4}, "Track 4 does not exist"),
                                ({"track_index": -2}, "Track -2 does not exist"),
                                ({"return_index": 2}, "Return track 2 does not exist")]:
            with self.subTest(params=params):
                self.assertEqual(error(message), client.request("get_track_meters", params))

    def test_all_meters_one_level_per_track_in_track_order(self):
        client = self.client()
        song = self.host.song
        self.assertEqual({"tracks": [{"index": 0, "level": 0.6}, {"index": 1, "level": 0.5},
                                     {"index": 2, "level": 0.3}, {"index": 3, "level": 0.0}],
                          "returns": [{"index": 0, "level": 0.2}, {"index": 1, "level": 0.0}],
                          "master": 0.7, "is_playing": False, "track_epoch": 1},
                         client.result("get_all_meters"))

        def user_moves_keys_first_and_plays():
            song._move_track(3, 0)
            song.tracks[0]._meters["level"] = 0.9
            song.start_playing()

        self.on_main(user_moves_keys_first_and_plays)
        result = client.result("get_all_meters")
        self.assertEqual([0.9, 0.6, 0.5, 0.3], [t["level"] for t in result["tracks"]])
        self.assertEqual([0, 1, 2, 3], [t["index"] for t in result["tracks"]])
        self.assertEqual((True, 2), (result["is_playing"], result["track_epoch"]))

    def test_routing_sends_and_effect_kinds(self):
        result = self.client().result("get_routing")
        kick = result["tracks"][1]
        self.assertEqual(["index", "kind", "name", "colour", "muted", "sends", "devices"],
                         list(kick))
        self.assertEqual([{"index": 0, "name": "A-Reverb", "value": 0.5},
                          {"index": 1, "name": "B-Delay", "value": 0.0},
                          {"index": 2, "name": "Return 2", "value": 0.25}], kick["sends"])
        self.assertEqual([("Slapback", "delay"), ("EQ Eight", ""), ("Plate and Tape", "reverb"),
                          ("ValhallaVintageVerb", "reverb")],
                         [(d["name"], d["kind"]) for d in kick["devices"]])
        self.assertEqual({"index": 0, "name": "Slapback", "class_name": "Delay", "active": True,
                          "tessiva": False, "type": "audio_effect", "kind": "delay"},
                         kick["devices"][0])
        self.assertEqual([("A-Reverb", "reverb"), ("B-Delay", "delay")],
                         [(r["name"], r["devices"][0]["kind"]) for r in result["returns"]])
        self.assertEqual({"index": -1, "kind": "master", "name": "Main", "colour": "#888888",
                          "muted": False, "sends": [], "devices": []}, result["master"])

    def test_scenes(self):
        self.assertEqual([
            {"index": 0, "name": "Intro", "tempo": 124.0, "tempo_enabled": True,
             "signature": "7/8"},
            {"index": 1, "name": "Drop", "tempo": -1.0, "tempo_enabled": False},
            {"index": 2, "name": "", "tempo": -1.0, "tempo_enabled": False},
        ], self.client().result("get_scenes")["scenes"])

    def test_hello_ping_and_reads_make_no_undo_step(self):
        client = self.client()
        before = self.journal()
        for kind in ["hello", "ping"] + READS:
            with self.subTest(kind=kind):
                self.assertEqual("success", client.request(kind)["status"])
        self.assertEqual(before, self.journal())
        ping = client.result("ping")
        self.assertIs(True, ping["pong"])
        self.assertIsInstance(ping["time"], float)
        self.assertLess(abs(ping["time"] - time.time()), 5.0)


@contextlib.contextmanager
def live(test, fixture):
    """A fake Live of its own with the script loaded, and a client to it."""
    os.environ["TESSIVA_LIVE_PORT"] = "0"
    host = FakeLiveHost(copy.deepcopy(fixture), SCRIPT_DIR, tick_s=0.01)
    host.start_in_thread()
    client = None
    try:
        client = ScriptClient(host.script_port)
        yield client
    finally:
        if client is not None:
            client.close()
        host.stop()
    test.assertEqual([], host.violations())


class LiveVersionsTest(unittest.TestCase):
    """Live 11 has no tuning system; Live 12.0's has no name; 12.1 names it."""

    def test_reads_on_each_live(self):
        for version, tuning, expected in [
            ("11.0.0", "Just Intonation", None),
            ("11.3.42", "Just Intonation", None),
            ("12.0.0", "Just Intonation", None),
            ("12.0.5", "Just Intonation", None),
            ("12.1.10", "Just Intonation", "Just Intonation"),
            ("12.1.10", None, None),
            ("12.3.5", "31-EDO", "31-EDO"),
        ]:
            with self.subTest(version=version, tuning=tuning):
                with live(self, dict(SET, live_version=version, tuning=tuning)) as client:
                    self.assertEqual(version, client.result("hello")["live_version"])
                    info = client.result("get_session_info")
                    self.assertEqual((version, expected), (info["live_version"], info["tuning"]))
                    for kind in READS:
                        self.assertEqual("success", client.request(kind)["status"], kind)


if __name__ == "__main__":
    unittest.main()
