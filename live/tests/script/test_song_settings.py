"""The song's settings, the groove pool, Live's song actions and undo: only
names of their tables reach Live, every setting is answered as Live reads
it back, and a setting this Live lacks is named."""

import unittest

from harness import CommandTestCase, basic_set

SET = basic_set(
    grooves=[{"name": "Swing 16-55", "timing": 55.0, "random": 2.0},
             {"name": "MPC 8-60", "quantization": 30.0, "velocity": -20.0}],
    tracks=[{"name": "Keys", "clips": [{"slot": 0, "name": "Chords"}],
             "arrangement_clips": [{"start": 8.0, "length": 4.0, "name": "Stab"}]}],
)
SETTINGS = ["root_note", "scale_name", "swing_amount", "groove_amount", "metronome", "record_mode",
            "arrangement_overdub", "session_automation_record", "clip_trigger_quantization",
            "midi_recording_quantization", "punch_in", "punch_out", "back_to_arranger",
            "is_ableton_link_enabled", "is_ableton_link_start_stop_sync_enabled",
            "tempo_follower_enabled", "overdub", "session_record", "scale_mode",
            "signature_numerator", "signature_denominator"]


class SongSettingsTest(CommandTestCase):
    FIXTURE = SET

    def song(self, *members):
        return self.on_main(lambda: tuple(getattr(self.host.song, "_" + m) for m in members))

    def test_set_song_answers_every_setting(self):
        answer = self.writes("set_song", link=True)
        self.assertEqual(SETTINGS, list(answer))
        self.assertEqual(21, len(answer))
        self.assertTrue(answer["is_ableton_link_enabled"])
        answer = self.writes("set_song", root_note="7", scale_name="Dorian", swing_amount=0.25,
                             metronome="on", clip_trigger_quantization=2, session_overdub=True,
                             midi_arrangement_overdub=1, tempo_follower=False,
                             signature_numerator=6, signature_denominator=8)
        self.assertEqual([7, "Dorian", 0.25, True, 2, True, True, 6, 8],
                         [answer[k] for k in ("root_note", "scale_name", "swing_amount",
                                              "metronome", "clip_trigger_quantization",
                                              "session_record", "overdub",
                                              "signature_numerator", "signature_denominator")])

    def test_set_song_refusals(self):
        names = ", ".join(sorted(SETTINGS + ["link", "link_start_stop_sync", "tempo_follower",
                                             "midi_arrangement_overdub", "session_overdub"]))
        for params, message in [
            ({"__class__": 1}, "__class__ is not a song setting (settings: %s)" % names),
            ({"tempo": 90}, "tempo is not a song setting (settings: %s)" % names),
            ({"root_note": True}, "root_note must be an index, not true"),
            ({"metronome": "maybe"}, 'metronome must be true or false, not "maybe"'),
            # Live's ranges, checked before the first setting is written
            ({"metronome": True, "root_note": 12}, "root_note 12 is outside 0 to 11"),
            ({"metronome": True, "swing_amount": 1.5}, "swing_amount 1.5 is outside 0 to 1"),
            ({"metronome": True, "groove_amount": -0.1}, "groove_amount -0.1 is outside 0 to 1"),
            ({"metronome": True, "clip_trigger_quantization": 14},
             "clip_trigger_quantization 14 is outside 0 to 13"),
            ({"metronome": True, "signature_numerator": 3, "signature_denominator": 6},
             "signature_denominator 6 is not 1, 2, 4, 8 or 16"),
            ({"metronome": True, "signature_numerator": 0},
             "A time signature needs 1 or more beats of 1, 2, 4, 8 or 16"),
            ({"metronome": True, "signature_numerator": 100},
             "signature_numerator 100 is outside 1 to 99"),
        ]:
            self.refused("set_song", message, **params)

    def test_grooves(self):
        self.assertEqual({"groove_amount": 1.0, "grooves": [
            {"index": 0, "name": "Swing 16-55", "timing": 55.0, "random": 2.0,
             "quantization": 0.0, "velocity": 0.0},
            {"index": 1, "name": "MPC 8-60", "timing": 100.0, "random": 0.0,
             "quantization": 30.0, "velocity": -20.0}]}, self.result("get_grooves"))
        self.assertEqual({"groove": "MPC 8-60", "track": "Keys", "clip": "Chords"},
                         self.writes("set_groove", groove_index=1, timing=70, velocity=-120,
                                     track_index=0, clip_index=0))
        self.assertEqual({"groove": "Swing 16-55", "track": "Keys", "clip": "Stab"},
                         self.writes("set_groove", start=8))
        song = self.host.song
        self.assertEqual(("MPC 8-60", "Swing 16-55", 70.0, -120.0), self.on_main(lambda: (
            song._tracks[0]._clip_slots[0]._clip._groove._name,
            song._tracks[0]._arrangement_clips[0]._groove._name,
            song._groove_pool._grooves[1]._timing_amount,
            song._groove_pool._grooves[1]._velocity_amount)))
        for params, message in [
            ({"groove_index": 2}, "The groove pool has no groove 2 (it holds 2; drag grooves in "
                                  "from the browser)"),
            ({"groove_index": -1}, "The groove pool has no groove -1 (it holds 2; drag grooves "
                                   "in from the browser)"),
            ({"timing": 10, "clip_index": 3}, "Slot 3 on Keys has no clip"),
        ]:
            self.refused("set_groove", message, **params)

    def test_song_actions(self):
        answer = self.result("song_action", action="jump_by", beats=8)
        self.assertEqual({"done": "jump_by", "tempo": 120.0, "current_song_time": 8.0,
                          "is_playing": False, "scenes": 4}, answer)
        self.result("song_action", action="jump_by")
        self.result("song_action", action="trigger_session_record", length=16)
        self.result("song_action", action="trigger_session_record", length=0)
        self.assertEqual(5, self.writes("song_action", action="capture_and_insert_scene")["scenes"])
        self.result("song_action", action="tap_tempo")
        self.assertEqual([("jump_by", 8.0), ("jump_by", 4.0), ("trigger_session_record", 16.0),
                          ("trigger_session_record", None), ("capture_and_insert_scene", 0),
                          ("tap_tempo",)], self.on_main(lambda: self.host.song._actions))
        actions = ("tap_tempo, re_enable_automation, capture_and_insert_scene, "
                   "trigger_session_record, jump_to_next_cue, jump_to_prev_cue, jump_by, "
                   "stop_all_clips, play_selection, force_link_beat_time")
        for action in ("", "undo", "__init__", "delete_track"):
            self.refused("song_action", "action is one of %s" % actions, action=action)

    def test_undo_and_redo(self):
        self.refused("undo", "Nothing to undo")
        self.refused("undo", "Nothing to redo", redo=True)
        self.writes("set_song", metronome=True, punch_in=True)
        self.assertEqual({"undone": True}, self.result("undo"))
        self.assertEqual((False, False), self.song("metronome", "punch_in"))
        self.assertEqual({"redone": True}, self.result("undo", redo=True))
        self.assertEqual((True, True), self.song("metronome", "punch_in"))


class OlderLiveTest(CommandTestCase):
    FIXTURE = basic_set(live_version="12.0.0")

    def test_a_setting_this_live_lacks(self):
        self.assertEqual({"status": "error", "message": "This Live has no scale_mode for scripts"},
                         self.live.request("set_song", {"metronome": True, "scale_mode": True}))
        # checked before the first write: the metronome stays as it was
        self.assertFalse(self.on_main(lambda: self.host.song._metronome))
        self.assertIsNone(self.result("set_song")["scale_mode"])


if __name__ == "__main__":
    unittest.main()
