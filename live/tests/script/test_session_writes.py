"""The mixer and transport commands: their results and defaults, their
refusals (which change nothing), one undo step per write that Undo takes back,
and the transport as Live plays it: start playing returns to the start marker,
continue playing goes on from the play position."""

import unittest

from harness import HostTestCase, basic_set, error
from Live.DeviceParameter import single  # Live keeps parameter values as 32-bit floats

SET = basic_set(
    scenes=[{"name": "Intro"}, {"name": "Drop"}, {}],
    tracks=[
        {"name": "Kick", "kind": "audio", "crossfade": "B", "pan": 0.3, "sends": [0.2, 0.4],
         "clips": [{"slot": 0, "name": "Kick A"}, {"slot": 1, "name": "Kick B"}]},
        {"name": "Bass", "mute": True, "clips": [{"slot": 1, "name": "Bass B"}]},
    ],
    returns=[{"name": "A-Reverb"}, {"name": "B-Delay"}],
)


def set_state(song):
    """Everything these commands can change, read from the fake's own state."""
    def mixer(track):
        m = track._mixer_device
        extra = (m._crossfader._value, m._cue_volume._value) if m._is_master else ()
        return (m._volume._value, m._panning._value, tuple(s._value for s in m._sends),
                m._crossfade_assign, m._panning_mode, m._left_split_stereo._value,
                m._right_split_stereo._value) + extra

    tracks = [(t._name, t._mute, t._solo, mixer(t))
              for t in song._tracks + song._return_tracks + [song._master_track]]
    playing = [(t._name, i) for t in song._tracks for i, s in enumerate(t._clip_slots)
               if s._clip is not None and s._clip._is_playing]
    return (tracks, song._tempo, song._loop, song._loop_start, song._loop_length,
            song._is_playing, song._current_song_time, song._start_time, playing)


class SessionWritesTest(HostTestCase):
    FIXTURE = SET

    def state(self):
        return self.on_main(lambda: set_state(self.host.song))

    def run_write(self, client, kind, params):
        """The reply, the journal entries the command made and the undo steps it added."""
        before, steps_before = self.journal()
        reply = client.request(kind, params)
        after, steps_after = self.journal()
        return reply, after[len(before):], steps_after - steps_before

    def test_results_and_defaults(self):
        client = self.client()
        for kind, params, expected in [
            ("set_track_name", {"track_index": 1, "name": 'Sub "808" \u2728\t'},
             {"track_index": 1, "name": 'Sub "808" \u2728\t'}),
            ("set_track_name", {"name": "Kick In"}, {"track_index": 0, "name": "Kick In"}),
            ("set_track_name", {"return_index": 1, "name": "Echoes"},
             {"track_index": 0, "return_index": 1, "name": "Echoes"}),
            ("set_track_mute", {}, {"track": "Kick In", "muted": True}),
            ("set_track_mute", {"track_index": 1, "mute": "false"},
             {"track": 'Sub "808" \u2728\t', "muted": False}),
            ("set_track_mute", {"mute": 0}, {"track": "Kick In", "muted": False}),
            ("set_track_solo", {"return_index": 0}, {"track": "A-Reverb", "soloed": True}),
            ("set_track_solo", {"return_index": 0, "solo": False},
             {"track": "A-Reverb", "soloed": False}),
            ("set_track_volume", {"value": 2.0}, {"track": "Kick In", "value": 1.0,
                                                  "display": "6.0 dB"}),
            ("set_track_volume", {"value": -1}, {"track": "Kick In", "value": 0.0,
                                                 "display": "-inf dB"}),
            ("set_track_volume", {}, {"track": "Kick In", "value": single(0.85), "display": "0.0 dB"}),
            ("set_track_pan", {"pan": -3}, {"track": "Kick In", "pan": -1.0}),
            ("set_track_pan", {"pan": "0.25"}, {"track": "Kick In", "pan": 0.25}),
            ("set_track_pan", {}, {"track": "Kick In", "pan": 0.0}),
            ("set_send", {"send_index": 1, "value": 5},
             {"track": "Kick In", "send": 1, "value": 1.0, "display": "6.0 dB"}),
            ("set_send", {}, {"track": "Kick In", "send": 0, "value": 0.0, "display": "-inf dB"}),
            ("set_tempo", {"tempo": "92.5"}, {"tempo": 92.5}),
            ("set_tempo", {"tempo": 999}, {"tempo": 999.0}),
            ("set_loop", {}, {"on": False, "start": 0.0, "length": 16.0}),
            ("set_loop", {"on": True, "start": 4, "length": 8}, {"on": True, "start": 4.0,
                                                                 "length": 8.0}),
            ("set_loop", {"length": "2"}, {"on": True, "start": 4.0, "length": 2.0}),
            ("set_loop", {"on": "off"}, {"on": False, "start": 4.0, "length": 2.0}),
            ("fire_scene", {}, {"scene_index": 0, "name": "Intro"}),
            ("fire_scene", {"scene_index": "2"}, {"scene_index": 2, "name": ""}),
            ("stop_all_clips", {}, {"stopped": True}),
            ("start_playback", {}, {"playing": True}),
            ("stop_playback", {}, {"playing": False}),
            ("play_from", {"beats": 16}, {"playing": True, "from": 16.0}),
            ("play_from", {"beats": -4}, {"playing": True, "from": 0.0}),
            ("set_song_time", {"beats": "32"}, {"current_song_time": 32.0}),
            ("set_song_time", {}, {"current_song_time": 0.0}),
        ]:
            with self.subTest(kind=kind, params=params):
                result = client.result(kind, params)
                self.assertEqual(1, result.pop("track_epoch"))
                self.assertEqual(expected, result)

    def test_faders_and_sends_aimed_at_decibels(self):
        client = self.client()
        for kind, params, display in [
            ("set_track_volume", {"db": 0}, "0.0 dB"),
            ("set_track_volume", {"db": "-12"}, "-12.0 dB"),
            ("set_track_volume", {"db": 6, "value": 0.1}, "6.0 dB"),  # db wins
            ("set_track_volume", {"return_index": 1, "db": 40}, "6.0 dB"),
            ("set_track_volume", {"track_index": -1, "db": -200}, "-inf dB"),
            ("set_send", {"track_index": 1, "send_index": 1, "db": -18}, "-18.0 dB"),
            ("set_send", {"db": -3.5}, "-3.5 dB"),
        ]:
            with self.subTest(kind=kind, params=params):
                result = client.result(kind, params)
                self.assertEqual(display, result["display"])
                fader = self.on_main(lambda: _addressed_level(self.host.song, kind, params))
                self.assertEqual((result["value"], display), fader)
        value = client.result("set_track_volume", {"db": 0})["value"]
        self.assertAlmostEqual(0.85, value, places=2)

    def test_mixer_extras(self):
        client = self.client()
        for params, expected in [
            ({}, {"track": "Kick", "crossfade": "B", "pan_mode": "stereo"}),
            ({"crossfade": "A"}, {"track": "Kick", "crossfade": "A", "pan_mode": "stereo"}),
            ({"crossfade": "Off"}, {"track": "Kick", "crossfade": "none", "pan_mode": "stereo"}),
            ({"crossfade": "b", "split_left": -0.5},
             {"track": "Kick", "crossfade": "B", "pan_mode": "split", "split": [-0.5, 1.0]}),
            ({"split_right": -3},
             {"track": "Kick", "crossfade": "B", "pan_mode": "split", "split": [-0.5, -1.0]}),
            ({"pan_mode": "stereo"}, {"track": "Kick", "crossfade": "B", "pan_mode": "stereo"}),
            ({"pan_mode": "Split stereo"},
             {"track": "Kick", "crossfade": "B", "pan_mode": "split", "split": [-0.5, -1.0]}),
            ({"pan_mode": "stereo", "split_left": 0},  # a split pan switches back to split
             {"track": "Kick", "crossfade": "B", "pan_mode": "split", "split": [0.0, -1.0]}),
            ({"return_index": 1}, {"track": "B-Delay", "crossfade": "none", "pan_mode": "stereo"}),
            ({"track_index": -1, "crossfader": -7},
             {"track": "Main", "pan_mode": "stereo", "crossfader": {"value": -1.0,
                                                                    "display": "50L"},
              "cue_volume": {"value": single(0.85), "display": "0.0 dB"}}),
        ]:
            with self.subTest(params=params):
                result = client.result("set_mixer_extras", dict({"track_index": 0}, **params))
                result.pop("track_epoch")
                self.assertEqual(expected, result)
        result = client.result("set_mixer_extras", {"track_index": -1, "crossfader": 0.5,
                                                    "cue_db": -6})
        self.assertEqual({"value": 0.5, "display": "25R"}, result["crossfader"])
        self.assertEqual("-6.0 dB", result["cue_volume"]["display"])

    def test_refusals_answer_their_sentence_and_change_nothing(self):
        client = self.client()
        for kind, params, message in [
            ("set_track_name", {"track_index": 1}, "name"),
            ("set_track_name", {"track_index": 5, "name": "X"}, "Track 5 does not exist"),
            ("set_track_mute", {"track_index": -1}, "Main Track has no 'Mute' state!"),
            ("set_track_solo", {"track_index": -1, "solo": False},
             "Main Track has no 'Solo' state!"),
            ("set_track_mute", {"mute": "maybe"}, 'mute must be true or false, not "maybe"'),
            ("set_track_volume", {"return_index": 2}, "Return track 2 does not exist"),
            ("set_track_volume", {"db": "loud"}, "could not convert string to float: 'loud'"),
            ("set_track_pan", {"track_index": -2}, "Track -2 does not exist"),
            ("set_track_pan", {"pan": "nan"}, "pan must be a finite number, not nan"),
            ("set_send", {"track_index": 1, "send_index": 5}, "Bass has no send 5"),
            ("set_send", {"send_index": -1}, "Kick has no send -1"),
            ("set_send", {"track_index": -1}, "Main has no send 0"),
            ("set_mixer_extras", {"crossfade": "C"}, "C"),
            ("set_mixer_extras", {"crossfade": "a", "crossfader": 0.5},
             "The crossfader is on Main (track_index -1)"),
            ("set_mixer_extras", {"split_left": 0.5, "cue_db": -6},
             "The cue level is on Main (track_index -1)"),
            ("set_mixer_extras", {"pan_mode": "split", "split_right": "wide"},
             "could not convert string to float: 'wide'"),
            ("set_mixer_extras", {"track_index": -1, "crossfade": "a", "crossfader": 0.5},
             "The main track has no crossfade assignment"),  # Live's own refusal
            ("set_tempo", {}, "tempo"),
            ("set_tempo", {"tempo": 1000}, "Tempo 1000 is outside Live's 20 to 999 BPM"),
            ("set_tempo", {"tempo": 19.5}, "Tempo 19.5 is outside Live's 20 to 999 BPM"),
            ("set_tempo", {"tempo": "nan"}, "tempo must be a finite number, not nan"),
            ("set_loop", {"on": True, "length": 0},
             "The loop must be longer than 0 beats (length 0)"),
            ("set_loop", {"on": True, "start": -1},
             "The loop cannot start before beat 0 (start -1)"),
            ("set_loop", {"on": "later"}, 'on must be true or false, not "later"'),
            ("fire_scene", {"scene_index": 3}, "Scene 3 does not exist"),
            ("fire_scene", {"scene_index": -1}, "Scene -1 does not exist"),
            ("play_from", {"beats": "soon"}, "could not convert string to float: 'soon'"),
            ("set_song_time", {"beats": "inf"}, "beats must be a finite number, not inf"),
        ]:
            with self.subTest(kind=kind, params=params):
                before = self.state()
                reply, entries, steps = self.run_write(client, kind, params)
                self.assertEqual(error(message), reply)
                self.assertEqual(before, self.state())
                self.assertEqual(0, steps)
                self.assertEqual([], [e for e in entries if e[0] == "change"])

    def test_each_write_is_one_undo_step_that_undo_takes_back(self):
        client = self.client()
        song = self.host.song
        for kind, params in [
            ("set_track_name", {"name": "Kick In"}),
            ("set_track_mute", {"track_index": 1, "mute": False}),
            ("set_track_solo", {"return_index": 1}),
            ("set_track_volume", {"db": -6}),
            ("set_track_pan", {"pan": -0.5}),
            ("set_send", {"send_index": 1, "db": -12}),
            ("set_mixer_extras", {"crossfade": "a", "split_left": 0.3, "split_right": 0.4}),
            ("set_mixer_extras", {"track_index": -1, "crossfader": 0.5, "cue_db": -6}),
            ("set_tempo", {"tempo": 140}),
            ("set_loop", {"on": True, "start": 8, "length": 4}),
        ]:
            with self.subTest(kind=kind, params=params):
                before = self.state()
                reply, entries, steps = self.run_write(client, kind, params)
                self.assertEqual("success", reply["status"])
                self.assertNotEqual(before, self.state())
                self.assertEqual(1, steps)
                self.assertEqual([("begin",), ("end",)], [entries[0], entries[-1]])
                self.assertEqual({"change"}, {e[0] for e in entries[1:-1]})
                self.on_main(lambda: song.undo())
                self.assertEqual(before, self.state())

    def test_the_transport_is_grouped_but_leaves_no_undo_step(self):
        client = self.client()
        for kind, params in [("start_playback", {}), ("play_from", {"beats": 8}),
                             ("set_song_time", {"beats": 4}), ("fire_scene", {"scene_index": 1}),
                             ("stop_all_clips", {}), ("stop_playback", {})]:
            with self.subTest(kind=kind):
                reply, entries, steps = self.run_write(client, kind, params)
                self.assertEqual("success", reply["status"])
                self.assertEqual(([("begin",), ("end",)], 0), (entries, steps))


def _addressed_level(song, kind, params):
    if params.get("return_index") is not None:
        track = song.return_tracks[params["return_index"]]
    else:
        index = params.get("track_index", 0)
        track = song.master_track if index == -1 else song.tracks[index]
    mixer = track.mixer_device
    level = mixer.volume if kind == "set_track_volume" else mixer.sends[params.get("send_index", 0)]
    return level.value, level.str_for_value(level.value)


class TransportTest(HostTestCase):
    FIXTURE = SET

    def transport(self):
        song = self.host.song
        return self.on_main(lambda: (song.is_playing, song.current_song_time, song.start_time))

    def test_play_from_goes_on_from_the_play_position(self):
        client = self.client()
        song = self.host.song

        def played_to_beat_12_and_stopped():
            song.start_playing()
            song.current_song_time = 12.0
            song.stop_playing()

        self.on_main(played_to_beat_12_and_stopped)
        self.assertEqual({"playing": True, "from": 12.0},
                         _without_epoch(client.result("play_from", {"beats": None})))
        self.assertEqual((True, 12.0, 0.0), self.transport())  # not back at the start marker

        client.result("play_from", {"beats": 4})  # while playing: a jump
        self.assertEqual((True, 4.0, 0.0), self.transport())

        client.result("stop_playback")
        self.assertEqual({"playing": True, "from": 16.0},
                         _without_epoch(client.result("play_from", {"beats": 16})))
        self.assertEqual((True, 16.0, 16.0), self.transport())

    def test_a_play_position_set_while_stopped_is_where_start_playback_plays_from(self):
        client = self.client()
        client.result("set_song_time", {"beats": 32})
        self.assertEqual((False, 32.0, 32.0), self.transport())
        self.assertEqual({"playing": True}, _without_epoch(client.result("start_playback")))
        self.assertEqual((True, 32.0, 32.0), self.transport())

        client.result("set_song_time", {"beats": 8})  # while playing the marker stays
        self.assertEqual((True, 8.0, 32.0), self.transport())
        client.result("stop_playback")
        self.assertEqual((False, 8.0, 32.0), self.transport())
        client.result("start_playback")
        self.assertEqual((True, 32.0, 32.0), self.transport())

    def test_scenes_launch_their_row_and_stop_all_clips_keeps_the_song_playing(self):
        client = self.client()
        song = self.host.song

        def playing():
            return (song.is_playing, [(t.name, i) for t in song.tracks
                                      for i, s in enumerate(t.clip_slots)
                                      if s.has_clip and s.clip.is_playing])

        self.assertEqual({"scene_index": 1, "name": "Drop"},
                         _without_epoch(client.result("fire_scene", {"scene_index": 1})))
        self.assertEqual((True, [("Kick", 1), ("Bass", 1)]), self.on_main(playing))
        client.result("fire_scene", {"scene_index": 0})
        self.assertEqual((True, [("Kick", 0)]), self.on_main(playing))
        client.result("stop_all_clips")
        self.assertEqual((True, []), self.on_main(playing))


class Live11TransportTest(HostTestCase):
    """Live before 11.1.5 has no start marker to move; the transport still works."""
    FIXTURE = dict(SET, live_version="11.0.0")

    def test_transport_and_mixer_on_live_11_0(self):
        client = self.client()
        song = self.host.song
        self.assertEqual({"current_song_time": 4.0},
                         _without_epoch(client.result("set_song_time", {"beats": 4})))
        self.assertEqual({"playing": True, "from": 4.0},
                         _without_epoch(client.result("play_from")))
        self.assertEqual((True, 4.0), self.on_main(lambda: (song.is_playing,
                                                            song.current_song_time)))
        self.assertEqual("split", client.result("set_mixer_extras", {"split_left": 0})["pan_mode"])
        self.assertFalse(any("failed" in line for line in self.host.log_lines()))


def _without_epoch(result):
    result = dict(result)
    result.pop("track_epoch", None)
    return result


if __name__ == "__main__":
    unittest.main()
