"""The fake Live keeps to Live's documented behaviour, since the script is
judged against it: vectors, identity, refusals, the framework's scheduling,
the undo journal and the record of off-thread use."""

import threading
import unittest

from harness import FAKE_LIVE_DIR, basic_set  # noqa: F401 (puts the fake on the path)

import Live
import device_library
import meter_curves
import pass_playback
import set_builder
from control_server import SET_OPS
from transport_feed import TransportFeed
from Live import _runtime
from _Framework.ControlSurface import ControlSurface


class _CInstance(object):
    def __init__(self, song):
        self._song = song
        self.log = []

    def song(self):
        return self._song

    def log_message(self, text):
        self.log.append(text)

    def show_message(self, text):
        pass


class FakeLiveTest(unittest.TestCase):

    def open(self, **changes):
        _runtime.set_main_thread()
        self.addCleanup(_runtime.clear_main_thread)
        self.song = set_builder.build_song(basic_set(**changes))
        return self.song

    def test_vectors_count_negative_indices_from_the_end_never_to_the_master(self):
        song = self.open()
        self.assertEqual("Keys", song.tracks[-1].name)
        self.assertEqual("Main", song.master_track.name)
        with self.assertRaises(IndexError):
            song.tracks[4]
        self.assertEqual(["Bass", "Keys"], [t.name for t in song.tracks[2:]])

    def test_a_deleted_track_equals_none_and_refuses_use(self):
        song = self.open()
        kept = song.tracks[3]
        song.delete_track(3)
        self.assertTrue(kept == None)  # noqa: E711 (Live's own test of a kept wrapper)
        with self.assertRaises(RuntimeError):
            kept.name
        self.assertFalse(song.tracks[0] == None)  # noqa: E711

    def test_members_that_do_not_apply_raise_runtime_errors(self):
        song = self.open()
        for read in (lambda: song.master_track.mute,
                     lambda: song.return_tracks[0].arm,
                     lambda: song.master_track.mixer_device.crossfade_assign,
                     lambda: song.tracks[3].output_meter_left,  # MIDI out, no instrument
                     lambda: song.tracks[2].devices[0].chains):  # not a rack
            with self.assertRaises(RuntimeError):
                read()
        self.assertEqual(0.5, song.tracks[1].output_meter_left)

    def test_values_outside_lives_limits_are_refused(self):
        song = self.open()
        scene, track = song.scenes[0], song.tracks[0]
        for what, obj, member, value in [
            ("root note", song, "root_note", 12), ("swing", song, "swing_amount", 1.5),
            ("groove", song, "groove_amount", -0.5), ("no beats", song, "signature_numerator", 0),
            ("a third", song, "signature_denominator", 3),
            ("a slow scene", scene, "tempo", 19.9), ("a fast scene", scene, "tempo", 1000.0),
            ("a scene in 5/6", scene, "time_signature_denominator", 6),
            ("a scene of 100 beats", scene, "time_signature_numerator", 100),
            ("a track colour", track, "color_index", 70), ("a scene colour", scene, "color", -1),
        ]:
            with self.subTest(what):
                before = getattr(song, "_history")[:]
                with self.assertRaises(ValueError):
                    setattr(obj, member, value)
                self.assertEqual(before, song._history)
        for obj, member, value in [(song, "signature_denominator", 16), (scene, "tempo", 20.0),
                                   (scene, "time_signature_denominator", 2),
                                   (song, "root_note", 11), (track, "color_index", 69)]:
            setattr(obj, member, value)
            self.assertEqual(value, getattr(obj, member))

    def test_selecting_is_not_an_undo_step(self):
        song = self.open()
        song.view.selected_track = song.tracks[1]
        song.view.selected_scene = song.scenes[0]
        song.view.detail_clip = None
        song.view.highlighted_clip_slot = song.tracks[2].clip_slots[0]
        self.assertEqual((song.tracks[2], [], False),
                         (song.view.selected_track, song._history, song.can_undo))

    def test_the_undo_journal_groups_a_step_and_undo_reverts_it(self):
        song = self.open()
        song.begin_undo_step()
        song.tracks[0].name = "One"
        song.tempo = 90
        song.end_undo_step()
        song.tracks[1].name = "Two"  # outside a step: a step of its own
        self.assertEqual(2, len(song._history))
        self.assertEqual([("begin",), ("change", "Track.name"), ("change", "Song.tempo"),
                          ("end",), ("change", "Track.name")], song._journal)
        song.undo()
        song.undo()
        self.assertEqual(("Drums", "Kick", 120.0),
                         (song.tracks[0].name, song.tracks[1].name, song.tempo))
        self.assertFalse(song.can_undo)
        self.assertTrue(song.can_redo)

    def test_the_mixer_op_reads_mutes_faders_groups_devices_and_eq_bands_without_a_change(self):
        song = self.open()
        song.tracks[1].mute = True
        song.tracks[2].mixer_device.volume.value = 0.7
        self.assertEqual([], SET_OPS["mixer"](song, {})["tracks"][2]["devices"][1]["bands"])
        eq = device_library.eq_eight()
        song.tracks[2]._devices[1] = eq
        next(p for p in eq.parameters if p.name == "3 Gain A").value = -4.5
        next(p for p in eq.parameters if p.name == "Device On").value = 0.0
        history = len(song._history)
        mixer = SET_OPS["mixer"](song, {})
        kick, bass = mixer["tracks"][1], mixer["tracks"][2]
        self.assertEqual(("Kick", True, "Drums"), (kick["name"], kick["muted"], kick["group"]))
        self.assertAlmostEqual(0.0, mixer["tracks"][0]["volume_db"], places=4)
        self.assertAlmostEqual(-6.0, bass["volume_db"], places=4)
        self.assertEqual([("Operator", True), ("EQ Eight", False)], [(d["name"], d["on"]) for d in bass["devices"]])
        band = bass["devices"][1]["bands"][2]
        self.assertEqual((True, 3, -4.5), (band["on"], band["type"], band["gain"]))
        self.assertAlmostEqual(10.0 * 2200.0 ** (3 / 9.0), band["hz"], places=3)
        self.assertEqual((None, False, 4.0), (mixer["master"]["group"], mixer["playing"], mixer["beats_per_bar"]))
        self.assertEqual(history, len(song._history))

    def test_meters_follow_level_curves_held_or_timed_until_set(self):
        song = self.open()
        kick, main, reverb = song.tracks[1], song.master_track, song.return_tracks[0]
        # Steps of 10^12 ms on Unix time: step 1 until the year 2286.
        SET_OPS["meter_curves"](song, {"step_ms": 1e12, "curves": [{"track_index": 2, "levels": [0.1, 0.4]}]})
        self.assertEqual((0.4, 0.4), (song.tracks[2].output_meter_level, song.tracks[2].output_meter_left))

        SET_OPS["meter_curves"](song, {"curves": [
            {"track_index": 1, "levels": [0.1, 0.2, 0.3]},
            {"track_index": -1, "levels": [0.5, 0.0]},
            {"return_index": 0, "levels": [0.7]}]})
        seen = []
        for step in (0, 1, 2, 3, 5):
            ms = 2000.0 * step
            SET_OPS["meter_step"](song, {"step": step, "ms": ms})
            now = (kick.output_meter_left, reverb.output_meter_right)
            # A second on, the level meters have let the last step's peaks go.
            SET_OPS["meter_step"](song, {"step": step, "ms": ms + meter_curves.HOLD_MS})
            seen.append((kick.output_meter_level, now[0], main.output_meter_level, now[1]))
        self.assertEqual([(0.1, 0.1, 0.5, 0.7), (0.2, 0.2, 0.0, 0.7), (0.3, 0.3, 0.5, 0.7),
                          (0.1, 0.1, 0.0, 0.7), (0.3, 0.3, 0.0, 0.7)], seen)

        # Refused curves change nothing; a meter set by hand ends the curve.
        for bad in ({"levels": []}, {"levels": [0.2, float("nan")]}, {"levels": [-0.1]}, {"levels": ["loud"]}):
            with self.assertRaises(ValueError):
                SET_OPS["meter_curves"](song, {"curves": [{"track_index": 3, "levels": [0.9]},
                                                          dict(bad, track_index=1)]})
        with self.assertRaises(ValueError):
            SET_OPS["meter_curves"](song, {"step_ms": 0, "curves": [{"track_index": 3, "levels": [0.9]}]})
        with self.assertRaises(ValueError):
            SET_OPS["meter_step"](song, {"step": 1, "ms": float("inf")})
        self.assertEqual((0.0, 0.3), (song.tracks[3].output_meter_level, kick.output_meter_level))
        SET_OPS["set_meters"](song, {"track_index": 1, "level": 0.25})
        self.assertEqual((0.25, 0.5), (kick.output_meter_level, kick.output_meter_left))
        self.assertIsInstance(main._meters, meter_curves.CurveMeters)

        # After the fader, as Live's meters read: 0 dB at 0.85, silence at the bottom.
        fader = reverb.mixer_device.volume
        for value in (0.85, 0.5, 0.0):
            fader.value = value
            self.assertAlmostEqual(0.7 * self.gain(fader), reverb.output_meter_left, places=12, msg=value)
        self.assertEqual(0.7, song.return_tracks[0]._meters.levels[0])

    @staticmethod
    def gain(fader):
        shown = fader.str_for_value(fader.value).replace("dB", "").strip()
        return 0.0 if shown == "-inf" else 10.0 ** (float(shown) / 20.0)

    def test_the_level_meter_holds_a_peak_a_second_then_follows(self):
        song = self.open()
        kick, main, reverb = song.tracks[1], song.master_track, song.return_tracks[0]
        SET_OPS["meter_curves"](song, {"curves": [{"track_index": 1, "levels": [0.2, 0.9, 0.3, 0.5]},
                                                  {"return_index": 0, "levels": [0.7]}]})
        # A peak for the first 100 ms of every 2 s.
        SET_OPS["meter_curves"](song, {"step_ms": 100, "curves": [{"track_index": -1, "levels": [0.8] + [0.1] * 19}]})

        def at(ms, step=0):
            SET_OPS["meter_step"](song, {"step": step, "ms": ms})

        # Held steps: (ms, step, level, left).
        for ms, step, level, left in [
            (0, 0, 0.2, 0.2), (100, 1, 0.9, 0.9),  # a rise shows at once
            (200, 2, 0.9, 0.3), (1199, 2, 0.9, 0.3),  # the peak played until 200 stays for a second
            (1200, 2, 0.3, 0.3),  # then the meter follows the level
            (1300, 3, 0.5, 0.5), (1400, 2, 0.5, 0.3), (2399, 2, 0.5, 0.3), (2400, 2, 0.3, 0.3),
        ]:
            at(ms, step)
            self.assertEqual((level, left), (kick.output_meter_level, kick.output_meter_left), ms)

        # Timed steps of 100 ms on the test's clock: (ms, level, left).
        for ms, level, left in [(10050, 0.8, 0.8), (10150, 0.8, 0.1), (11099, 0.8, 0.1), (11100, 0.1, 0.1),
                                (12050, 0.8, 0.8)]:
            at(ms)
            self.assertEqual((level, left), (main.output_meter_level, main.output_meter_left), ms)

        # The fader: a fall is held, a rise (here its undo) shows at once: (ms, move, level gain, right gain).
        fader = reverb.mixer_device.volume
        loud, low = self.gain(fader), 10.0 ** (float(fader.str_for_value(0.5).split()[0]) / 20.0)

        def move(value):
            fader.value = value

        for ms, act, level, right in [
            (20000, None, loud, loud), (20100, lambda: move(0.5), loud, low), (21099, None, loud, low),
            (21100, None, low, low), (21200, song.undo, loud, loud), (21300, lambda: move(0.0), loud, 0.0),
            (22299, None, loud, 0.0), (22300, None, 0.0, 0.0),
        ]:
            at(ms)
            if act is not None:
                act()
            self.assertAlmostEqual(0.7 * level, reverb.output_meter_level, places=12, msg=ms)
            self.assertAlmostEqual(0.7 * right, reverb.output_meter_right, places=12, msg=ms)

    def test_scheduled_messages_count_display_ticks(self):
        song = self.open(live_version="12.0.5")
        surface = ControlSurface(_CInstance(song))
        calls = []
        surface.schedule_message(0, lambda *args: calls.append(("now", args)), 0)
        surface.schedule_message(2, lambda *args: calls.append(("later", args)), "x")
        surface.update_display()
        self.assertEqual([("now", ())], calls)  # a falsy parameter is not passed
        surface.update_display()
        self.assertEqual([("now", ()), ("later", ("x",))], calls)

    def test_live_11_refuses_a_delay_of_zero_ticks(self):
        song = self.open(live_version="11.3.42")
        surface = ControlSurface(_CInstance(song))
        with self.assertRaises(AssertionError):
            surface.schedule_message(0, lambda: None)
        surface.schedule_message(1, lambda: None)

    def test_use_off_the_main_thread_is_recorded(self):
        song = self.open()
        self.addCleanup(_runtime.reset)
        worker = threading.Thread(target=lambda: song.tracks[0].name, name="socket thread")
        worker.start()
        worker.join()
        found = _runtime.violations()
        self.assertEqual([("socket thread", "Song", "tracks"),
                          ("socket thread", "Vector", "__getitem__"),
                          ("socket thread", "Track", "name")],
                         [(v["thread"], v["object"], v["member"]) for v in found])

    def test_version_switches(self):
        self.open(live_version="11.0.0")
        application = Live.Application.get_application()
        self.assertEqual((11, 0, 0), (application.get_major_version(),
                                      application.get_minor_version(),
                                      application.get_bugfix_version()))
        with self.assertRaises(AttributeError):
            application.get_version_string()
        self.open(live_version="12.1.10", pointers=False)
        with self.assertRaises(AttributeError):
            self.song.tracks[0]._live_ptr

    def test_transport_start_marker_and_tuning_by_version(self):
        song = self.open(live_version="12.0.5", tuning="Just Intonation")
        song.start_playing()
        song.current_song_time = 12.0
        song.stop_playing()
        self.assertEqual(0.0, song.start_time)  # moving the position leaves the marker
        song.continue_playing()
        self.assertEqual(12.0, song.current_song_time)
        song.stop_playing()
        song.start_playing()
        self.assertEqual(0.0, song.current_song_time)  # back to the start marker
        self.assertEqual([], song._history)  # the transport is not in the undo history
        with self.assertRaises(AttributeError):
            song.tuning_system.name  # 12.0's tuning system has no name
        self.assertEqual("Just Intonation", self.open(tuning="Just Intonation").tuning_system.name)
        song = self.open(live_version="11.0.0", tuning="Just Intonation")
        for read in (lambda: song.tuning_system, lambda: song.start_time):
            with self.assertRaises(AttributeError):
                read()



class TransportFeedTest(unittest.TestCase):
    """The real-time clock of the standalone runs: a change of the transport
    between two of its steps lands where the song really is."""

    def setUp(self):
        _runtime.set_main_thread()
        self.addCleanup(_runtime.clear_main_thread)
        self.song = set_builder.build_song(basic_set(tempo=120.0))
        self.now = 100.0

        def blocked(fn):
            raise RuntimeError("Live's main thread is blocked")  # the feed's own steps stand still

        host = type("Host", (), {"song": self.song, "call": staticmethod(blocked)})()
        self.feed = TransportFeed(host, now=lambda: self.now)
        self.addCleanup(self.feed.close)

    def test_play_stop_and_jumps_count_the_time_since_the_last_step(self):
        self.now += 5.0
        self.song.current_song_time = 4.0
        self.song.continue_playing()  # the five seconds stopped are not played
        self.now += 1.0
        self.song.stop_playing()
        self.assertAlmostEqual(6.0, self.song.current_song_time)  # 1 s at 120 BPM
        self.now += 3.0
        self.song.is_playing = True
        self.now += 0.5
        self.song.jump_by(8.0)
        self.assertAlmostEqual(15.0, self.song.current_song_time)
        self.now += 0.25
        self.assertAlmostEqual(15.5, self.feed._step()["beats"])


class PassPlaybackTest(unittest.TestCase):
    """The control port's song clock on the display ticks, and its read-back
    of what was recorded."""

    def setUp(self):
        _runtime.set_main_thread()
        self.addCleanup(_runtime.clear_main_thread)
        self.song = set_builder.build_song(basic_set(tempo=120.0, tracks=[
            {"name": "Bass", "devices": [{"name": "Filter", "parameters": [{"name": "Cutoff", "value": 0.1}]}]}]))
        self.host = type("Host", (), {"song": self.song, "tick_s": 0.1})()

    def test_the_clock_moves_only_when_on_and_playing(self):
        pass_playback.step(self.host)
        self.song.start_playing()
        pass_playback.step(self.host)
        self.assertEqual(0.0, self.song._current_song_time)
        SET_OPS["tick_clock"](self.song, {"on": True})
        for _ in range(4):
            pass_playback.step(self.host)
        self.assertAlmostEqual(0.8, self.song._current_song_time)  # 4 ticks of 0.1 s at 120 BPM
        self.song.stop_playing()
        pass_playback.step(self.host)
        self.assertAlmostEqual(0.8, self.song._current_song_time)

    def test_reads_back_what_recording_caught_by_track_device_and_parameter(self):
        cutoff = self.song.tracks[0].devices[0].parameters[0]
        volume = self.song.tracks[0].mixer_device.volume
        cutoff.value = 0.3  # not recording: not kept
        self.song.start_playing()
        self.song.record_mode = True
        cutoff.value = 0.4
        self.song._advance(1.0)
        cutoff.value = 0.5
        volume.value = 0.6
        self.assertEqual([
            {"track": "Bass", "device": "Mixer", "parameter": "Track Volume", "points": [[1.0, 0.6]]},
            {"track": "Bass", "device": "Filter", "parameter": "Cutoff", "points": [[0.0, 0.4], [1.0, 0.5]]},
        ], [dict(lane, points=[[t, round(v, 6)] for t, v in lane["points"]])
            for lane in SET_OPS["recorded_automation"](self.song, {})["lanes"]])


if __name__ == "__main__":
    unittest.main()
