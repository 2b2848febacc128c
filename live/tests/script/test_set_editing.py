"""The set editing commands: tracks, returns and scenes made, deleted and
duplicated where asked (never at an index counted from the end), a track's
and a scene's settings; each write one undo step, each refusal changing
nothing."""

import unittest

from harness import CommandTestCase, basic_set

SET = basic_set(
    scenes=[{"name": "Intro"}, {"name": "Drop", "tempo": 124}, {}],
    tracks=[
        {"name": "Drums", "kind": "group"},
        {"name": "Kick", "kind": "audio", "group": "Drums",
         "clips": [{"slot": 0, "name": "Kick A"}]},
        {"name": "Bass", "clips": [{"slot": 1, "name": "Bass B"}]},
    ],
    returns=[{"name": "A-Reverb"}, {"name": "B-Delay"}],
)
DRUMS, KICK, BASS = range(3)


class SetEditingTestCase(CommandTestCase):
    FIXTURE = SET

    def names(self, attr):
        return self.on_main(lambda: [x._name for x in getattr(self.host.song, attr)])


class TrackTest(SetEditingTestCase):

    def test_create_where_asked(self):
        self.assertEqual({"index": 2, "name": "Lead"},
                         self.writes("create_midi_track", index=2, name="Lead"))
        self.assertEqual({"index": 4, "name": "5-Audio"}, self.writes("create_audio_track"))
        self.assertEqual({"index": 0, "name": "Vox"},
                         self.writes("create_audio_track", index=0, name="Vox"))
        self.assertEqual(["Vox", "Drums", "Kick", "Lead", "Bass", "5-Audio"], self.names("_tracks"))
        self.assertEqual("midi", self.on_main(lambda: self.host.song._tracks[3]._kind))

    def test_delete_and_duplicate(self):
        self.assertEqual({"deleted": "Bass"}, self.writes("delete_track", track_index=BASS))
        self.assertEqual({"index": KICK + 1, "name": "Kick"},
                         self.writes("duplicate_track", track_index=KICK))
        self.assertEqual(["Drums", "Kick", "Kick"], self.names("_tracks"))
        # the copy is a track of its own, with its own clip
        song = self.host.song
        self.assertTrue(self.on_main(lambda: song._tracks[1]._clip_slots[0]._clip is not
                                     song._tracks[2]._clip_slots[0]._clip))
        # and deleting it leaves the original (a copy sharing its identity went too)
        self.assertEqual({"deleted": "Kick"}, self.writes("delete_track", track_index=KICK + 1))
        self.assertEqual(["Drums", "Kick"], self.names("_tracks"))

    def test_refusals(self):
        for kind, params, message in [
            ("delete_track", {}, "Track -1 does not exist"),  # never the last one by default
            ("delete_track", {"track_index": 3}, "Track 3 does not exist"),
            ("delete_track", {"track_index": True}, "track_index must be an index, not true"),
            ("duplicate_track", {}, "Track -1 does not exist"),
            ("duplicate_track", {"track_index": -2}, "Track -2 does not exist"),
            ("create_midi_track", {"index": -2},
             "index -2 is no place for a new track: give 0 to 3, or -1 for the end"),
            ("create_audio_track", {"index": False}, "index must be an index, not false"),
            ("set_track", {"track_index": BASS, "fold": True}, "Bass is not a group"),
            ("set_track", {"track_index": BASS, "color_index": 5, "color": "#12345"},
             "color must be #rrggbb, not #12345"),
            # checked before the colour is written
            ("set_track", {"track_index": BASS, "color_index": 5, "show_chains": True},
             "Bass holds no instrument rack whose chains could show"),
            ("set_track", {"track_index": BASS, "color_index": 70, "color": "#123456"},
             "color_index 70 is outside Live's colours 0 to 69"),
        ]:
            self.refused(kind, message, **params)

    def test_the_last_track_stays(self):
        self.writes("delete_track", track_index=BASS)
        self.writes("delete_track", track_index=KICK)
        self.refused("delete_track", "Live keeps at least one track", track_index=0)

    def test_set_track(self):
        answer = self.writes("set_track", track_index=DRUMS, color_index=12, color="00ff88",
                             fold=True)
        self.assertEqual({"track": "Drums", "colour": "#00ff88", "color_index": 12,
                          "folded": True, "frozen": False, "can_be_frozen": False}, answer)
        self.assertEqual({"track": "Bass", "colour": "#abcdef", "color_index": 0, "folded": None,
                          "frozen": False, "can_be_frozen": True},
                         self.writes("set_track", track_index=BASS, color="#ABCDEF"))
        self.on_main(lambda: setattr(self.host.song._tracks[KICK]._clip_slots[0]._clip,
                                     "_is_playing", True))
        self.result("set_track", track_index=KICK, jump=2)
        self.result("set_track", track_index=KICK, stop=True, jump=1)  # stopped, then no clip runs
        kick = self.host.song._tracks[KICK]
        self.assertEqual(([2.0], False), self.on_main(
            lambda: (kick.__dict__.get("_jumps"), kick._clip_slots[0]._clip._is_playing)))


class ReturnTest(SetEditingTestCase):

    def test_create_with_a_device(self):
        made = self.writes("create_return_track", name="C-Verb", device="EQ Eight")
        self.assertEqual(["return_index", "name", "letter", "device"], list(made))
        self.assertEqual((2, "C-Verb", "C"), (made["return_index"], made["name"], made["letter"]))
        self.assertEqual(["EQ Eight"], [d["name"] for d in made["device"]["devices"]])
        self.refused("create_return_track", "Live's browser has no audio effect called Nope",
                     device="Nope")
        self.assertEqual(3, len(self.names("_return_tracks")))

    def test_letters_end_at_z(self):
        for count in range(3, 27):
            self.result("create_return_track")
        self.assertEqual({"return_index": 26, "name": "[-Return", "letter": None},
                         self.result("create_return_track"))

    def test_delete(self):
        self.assertEqual({"deleted": "A-Reverb", "returns": ["B-Delay"]},
                         self.writes("delete_return_track", return_index=0))
        self.assertEqual(1, self.on_main(lambda: len(self.host.song._tracks[BASS]._mixer_device._sends)))
        for params, message in (({}, "Return -1 does not exist"),
                                ({"return_index": 1}, "Return 1 does not exist")):
            self.refused("delete_return_track", message, **params)


class SceneTest(SetEditingTestCase):

    def test_create_delete_duplicate(self):
        self.assertEqual({"index": 3, "name": "Outro"}, self.writes("create_scene", name="Outro"))
        self.assertEqual({"index": 1, "name": ""}, self.writes("create_scene", index=1))
        self.assertEqual({"deleted": "Intro"}, self.writes("delete_scene", scene_index=0))
        self.assertEqual({"index": 2, "name": "Drop"}, self.writes("duplicate_scene", scene_index=1))
        self.assertEqual(["", "Drop", "Drop", "", "Outro"], self.names("_scenes"))
        self.assertEqual(["Bass B", "Bass B"], self.on_main(lambda: [
            s._clip._name for s in self.host.song._tracks[BASS]._clip_slots if s._clip]))
        for kind, params, message in [("delete_scene", {}, "Scene -1 does not exist"),
                                      ("delete_scene", {"scene_index": 5}, "Scene 5 does not exist"),
                                      ("duplicate_scene", {"scene_index": -1},
                                       "Scene -1 does not exist"),
                                      ("set_scene", {"scene_index": 9, "name": "X"},
                                       "Scene 9 does not exist")]:
            self.refused(kind, message, **params)

    def test_set_scene(self):
        self.assertEqual({"index": 0, "name": "Build", "tempo": 128.0, "tempo_enabled": True,
                          "signature": "7/8"},
                         self.writes("set_scene", name="Build", color_index=3, tempo=128,
                                     signature_numerator=7, signature_denominator=8))
        # 0 and null switch the scene's own tempo and signature off
        off = self.writes("set_scene", tempo=0, signature_numerator=None)
        self.assertEqual((False, None), (off["tempo_enabled"], off.get("signature")))
        self.assertFalse(self.result("set_scene", scene_index=1, tempo=None)["tempo_enabled"])
        # only the denominator: the numerator stays
        self.result("set_scene", scene_index=2, signature_numerator=3, signature_denominator=4)
        self.assertEqual("3/8", self.result("set_scene", scene_index=2,
                                            signature_denominator=8)["signature"])

    def test_set_scene_outside_lives_ranges_changes_nothing(self):
        for params, message in [
            ({"tempo": 10}, "tempo 10 is outside 20 to 999 BPM (0 or null switches the scene's "
             "own tempo off)"),
            ({"tempo": 1000}, "tempo 1000 is outside 20 to 999 BPM (0 or null switches the "
             "scene's own tempo off)"),
            ({"tempo": -120}, "tempo -120 is outside 20 to 999 BPM (0 or null switches the "
             "scene's own tempo off)"),
            ({"signature_numerator": 100}, "signature_numerator 100 is outside 1 to 99"),
            ({"signature_numerator": -3}, "signature_numerator -3 is outside 1 to 99"),
            ({"signature_numerator": 3, "signature_denominator": 6},
             "signature_denominator 6 is not 1, 2, 4, 8 or 16"),
            ({"signature_denominator": 32}, "signature_denominator 32 is not 1, 2, 4, 8 or 16"),
            ({"color_index": 70}, "color_index 70 is outside Live's colours 0 to 69"),
            ({"tempo": True}, "tempo must be a number, not true"),
        ]:
            with self.subTest(params=params):
                self.refused("set_scene", message, scene_index=1, name="Build", **params)
        self.assertEqual({"index": 1, "name": "Build", "tempo": 999.0, "tempo_enabled": True},
                         self.writes("set_scene", scene_index=1, name="Build", tempo=999))


class OlderLiveTest(SetEditingTestCase):
    FIXTURE = dict(SET, live_version="11.0.0")

    def test_scenes_without_their_own_signature(self):
        self.refused("set_scene", "This Live gives scenes no time signature a script can set "
                     "(Live 12+)", name="Build", signature_numerator=3)
        self.assertEqual({"index": 0, "name": "Build", "tempo": -1.0, "tempo_enabled": False},
                         self.writes("set_scene", name="Build"))
        self.assertIs(False, self.result("probe")["scene_signatures"])


if __name__ == "__main__":
    unittest.main()
