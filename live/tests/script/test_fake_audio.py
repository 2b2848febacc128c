"""The fake Live's audio clips, warp markers, take lanes, input routing and
recording transport keep to what Live documents, refusals and version gaps
included, so the audio commands and recorded passes are judged against Live."""

import os
import unittest

from audio_files import AudioFiles
from harness import FAKE_LIVE_DIR, basic_set  # noqa: F401 (puts the fake on the path)

import set_builder
from Live import _runtime
from Live.Clip import WarpMarker
from Live.Track import RoutingTypeCategory, Track

SET = basic_set(tracks=[
    {"name": "Bass", "kind": "midi", "arm": True,
     "devices": [{"name": "Operator", "class_name": "Operator", "type": "instrument"}]},
    {"name": "Vox", "kind": "audio", "clips": [{"slot": 0, "name": "Hook", "length": 8.0}]},
    {"name": "Keys", "kind": "midi"},
])


class FakeAudioTest(unittest.TestCase):

    def open(self, version="12.2.5"):
        _runtime.set_main_thread()
        self.addCleanup(_runtime.clear_main_thread)
        self.song = set_builder.build_song(dict(SET, live_version=version))
        return self.song

    def test_audio_clip_calls_follow_the_versions(self):
        files = AudioFiles(self)
        path = files.wav("Chop.wav", 1.0)
        for version, on_track, on_slot, returned in [
                ("11.3.20", False, False, None), ("11.3.25", True, True, False),
                ("12.0.0", False, False, None), ("12.0.5", True, True, False),
                ("12.2.5", True, True, True)]:
            with self.subTest(version):
                vox = self.open(version).tracks[1]
                self.assertEqual(on_track, hasattr(vox, "create_audio_clip"))
                self.assertEqual(on_slot, hasattr(vox.clip_slots[1], "create_audio_clip"))
                self.assertEqual(version >= "12.2", hasattr(vox, "take_lanes"))
                if on_track:
                    self.assertEqual(returned, vox.create_audio_clip(path, 4.0) is not None)

    def test_audio_clip_refusals(self):
        files = AudioFiles(self)
        path = files.wav("Chop.wav", 1.0)
        text = os.path.join(files.folder, "notes.wav")
        with open(text, "w") as handle:
            handle.write("not audio")
        song = self.open()
        bass, vox = song.tracks[0], song.tracks[1]
        for what, act in [
                ("a relative path", lambda: vox.create_audio_clip(os.path.relpath(path), 0.0)),
                ("a folder", lambda: vox.create_audio_clip(files.folder, 0.0)),
                ("a file that is not audio", lambda: vox.create_audio_clip(text, 0.0)),
                ("a MIDI track", lambda: bass.create_audio_clip(path, 0.0)),
                ("a filled slot", lambda: vox.clip_slots[0].create_audio_clip(path)),
                ("a MIDI take lane", lambda: bass.create_take_lane().create_audio_clip(path, 0)),
                ("an audio take lane's MIDI clip",
                 lambda: vox.create_take_lane().create_midi_clip(0.0, 4.0))]:
            with self.subTest(what):
                self.assertRaises(RuntimeError, act)

    def test_warp_markers_must_keep_their_order_and_tempo(self):
        hook = self.open().tracks[1].clip_slots[0].clip  # markers at 0 (0 s) and 8 (4 s)
        for what, act, error in [
                ("a marker is a WarpMarker", lambda: hook.add_warp_marker((1.0, 2.0)), TypeError),
                ("between its neighbours", lambda: hook.add_warp_marker(WarpMarker(4.5, 4.0)),
                 RuntimeError),
                ("inside the sample", lambda: hook.add_warp_marker(WarpMarker(9.0, 12.0)),
                 RuntimeError),
                ("at most 999 BPM", lambda: hook.add_warp_marker(WarpMarker(0.001, 4.0)),
                 RuntimeError),
                ("move a marker that is there", lambda: hook.move_warp_marker(3.0, 1.0),
                 RuntimeError),
                ("not past a neighbour", lambda: hook.move_warp_marker(8.0, -9.0), RuntimeError),
                ("read-only", lambda: setattr(hook.warp_markers[0], "beat_time", 1.0),
                 AttributeError)]:
            with self.subTest(what):
                self.assertRaises(error, act)
        self.assertEqual([(0.0, 0.0), (8.0, 4.0)], hook._warp_markers)
        hook.warping = False
        self.assertRaises(RuntimeError, hook.add_warp_marker, WarpMarker(2.0, 4.0))

    def test_input_routing_takes_only_what_it_offers(self):
        song = self.open()
        vox, keys = song.tracks[1], song.tracks[2]
        names = [t.display_name for t in vox.available_input_routing_types]
        self.assertEqual(["Ext. In", "Resampling", "Bass", "No Input"], names)  # Keys is silent
        bass = vox.available_input_routing_types[2]
        vox.input_routing_type = bass
        self.assertEqual(["Pre FX", "Post FX", "Post Mixer"],
                         [c.display_name for c in vox.available_input_routing_channels])
        for act, error in [(lambda: setattr(vox, "input_routing_type", "Bass"), ValueError),
                           (lambda: setattr(keys, "input_routing_type",
                                            vox.available_input_routing_types[0]), ValueError),
                           (lambda: setattr(vox, "current_monitoring_state", 3), ValueError),
                           (lambda: song.master_track.current_monitoring_state, RuntimeError)]:
            self.assertRaises(error, act)

    def test_routing_follows_what_each_track_delivers(self):
        _runtime.set_main_thread()
        self.addCleanup(_runtime.clear_main_thread)
        song = set_builder.build_song(dict(SET, tracks=SET["tracks"] + [
            {"name": "Bus", "kind": "group"}]))
        bass, vox, keys, bus = song.tracks
        types = list(vox.available_input_routing_types)
        self.assertEqual([("Ext. In", None), ("Resampling", None), ("Bass", bass),
                          ("Bus", bus), ("No Input", None)],
                         [(t.display_name, t.attached_object) for t in types])
        self.assertEqual([RoutingTypeCategory.external, RoutingTypeCategory.resampling,
                          RoutingTypeCategory.track, RoutingTypeCategory.track,
                          RoutingTypeCategory.none], [t.category for t in types])
        self.assertEqual([("1", 1), ("2", 1), ("1/2", 2)],
                         [(c.display_name, c.layout) for c in vox.available_input_routing_channels])
        # a MIDI track takes MIDI, from every other MIDI track, instrument or not
        self.assertEqual(["All Ins", "Computer Keyboard", "Bass", "No Input"],
                         [t.display_name for t in keys.available_input_routing_types])
        self.assertEqual(0, keys.input_routing_channel.layout)
        self.assertEqual(["Master", "Bus", "Sends Only"],
                         [t.display_name for t in vox.available_output_routing_types])
        self.assertEqual((0, 1, 2), (Track.monitoring_states.IN, Track.monitoring_states.AUTO,
                                     Track.monitoring_states.OFF))
        vox.input_routing_type = types[3]  # an option read anew is the same option
        self.assertEqual(bus, vox.input_routing_type.attached_object)
        self.assertEqual("Pre FX", vox.input_routing_channel.display_name)
        for act in [lambda: bus.input_routing_type, lambda: song.master_track.output_routing_type,
                    lambda: setattr(bus, "current_monitoring_state", 0)]:
            self.assertRaises(RuntimeError, act)

    def test_recording_stays_inside_the_punch_range(self):
        song = self.open()
        bass = song.tracks[0]
        parameter = bass.mixer_device.volume
        song.loop_start, song.loop_length = 8.0, 8.0
        song.punch_in = song.punch_out = True
        song.current_song_time = 4.0
        song.continue_playing()
        song.record_mode = True
        while song.current_song_time < 20.0:
            parameter.value = min(1.0, song.current_song_time / 20.0)
            song._advance(0.5)
        song.stop_playing()
        times = [t for t, _ in song._recorded_automation[parameter]]
        self.assertEqual((8.0, 16.0), (min(times), max(times)))
        self.assertEqual([(8.0, 16.0, "Bass")], [(c.start_time, c.end_time, c.name)
                                                 for c in bass.arrangement_clips])


if __name__ == "__main__":
    unittest.main()
