"""Clip settings: properties written in the order Live accepts, read back,
gain aimed at decibels, the clip's full info, Live's quantise, crop (and the
trim where Live will not crop) and loop doubling."""

import unittest

from clip_sets import CLIP_SET, ClipTestCase

KNOWN = ("muted, color_index, looping, loop_start, loop_end, start_marker, end_marker, "
         "launch_mode, launch_quantization, legato, velocity_amount, pitch_coarse, pitch_fine, "
         "warping, warp_mode, signature_numerator, signature_denominator, gain, ram_mode")
GRIDS = "1/4, 1/8, 1/8t, 1/8+t, 1/16, 1/16t, 1/16+t, 1/32"


class PropertiesTest(ClipTestCase):

    def test_written_and_read_back(self):
        client = self.client()
        for params, properties in [
            ({"properties": {"loop_start": 8, "loop_end": 12}},
             {"loop_start": 8.0, "loop_end": 12.0}),  # the end goes first
            ({"properties": {"loop_start": 1, "loop_end": "2"}},
             {"loop_start": 1.0, "loop_end": 2.0}),
            ({"properties": {"muted": True, "loop_start": 1.5}},  # before the current end
             {"muted": True, "loop_start": 1.5}),
            ({"properties": {"end_marker": 16, "start_marker": 10}},
             {"end_marker": 16.0, "start_marker": 10.0}),
            ({"properties": {"muted": "yes", "launch_mode": 2, "legato": 1,
                             "velocity_amount": 0.5, "signature_numerator": "7",
                             "signature_denominator": 8, "color_index": 12,
                             "launch_quantization": 4, "looping": False}},
             {"muted": True, "launch_mode": 2, "legato": True, "velocity_amount": 0.5,
              "signature_numerator": 7, "signature_denominator": 8, "color_index": 12,
              "launch_quantization": 4, "looping": False}),
            ({"start": 16, "properties": {"muted": True}}, {"muted": True}),
        ]:
            with self.subTest(params=params):
                result = self.result(client, "set_clip_properties", params)
                self.assertEqual(["track", "clip", "properties"], list(result))
                self.assertEqual(properties, result["properties"])
                self.assertEqual(list(properties), list(result["properties"]))

    def test_audio_settings_and_gain_in_decibels(self):
        client = self.client()
        result = self.result(client, "set_clip_properties", {
            "track_index": 2, "properties": {"warp_mode": 6, "pitch_coarse": -12,
                                             "pitch_fine": 25.5, "ram_mode": True,
                                             "gain_db": -6}})
        self.assertEqual({"warp_mode": 6, "pitch_coarse": -12, "pitch_fine": 25.5,
                          "ram_mode": True}, result["properties"])
        self.assertEqual("-6.0 dB", result["gain"]["display"])
        self.assertEqual(["value", "display"], list(result["gain"]))
        self.assertEqual(result["gain"]["value"], self.on_main(lambda: self.slot_clip(2, 0)._gain))

    def test_refusals_change_nothing(self):
        self.assert_refusals(self.client(), [
            ("set_clip_properties", {"properties": {"color": 3}},
             "Unknown clip properties: color (known: %s)" % KNOWN),
            ("set_clip_properties", {"properties": {"muted": True, "speed": 2, "tone": 1}},
             "Unknown clip properties: speed, tone (known: %s)" % KNOWN),
            ("set_clip_properties", {"track_index": 2, "properties": {"warp_mode": 5}},
             "Warp mode 5 is not available on this clip (available: [0, 1, 2, 3, 4, 6])"),
            ("set_clip_properties", {"properties": {"gain_db": -6}},
             "Riff is a MIDI clip; gain is an audio-clip setting"),
            ("set_clip_properties", {"properties": {"loop_start": 3, "loop_end": 2}},
             "loop_start 3 must lie before loop_end 2"),
            ("set_clip_properties", {"properties": {"muted": True, "launch_mode": 1.5}},
             "launch_mode must be a whole number, not 1.5"),
            ("set_clip_properties", {"properties": [1]}, "properties must be an object"),
            ("set_clip_properties", {"properties": {"pitch_coarse": 3}},
             "Riff is a MIDI clip; pitch_coarse is an audio-clip setting"),
            # every value is checked against the clip and Live's ranges before the first write
            ("set_clip_properties", {"properties": {"muted": True, "loop_start": 100}},
             "loop_start 100 must lie before loop_end 4"),
            ("set_clip_properties", {"properties": {"muted": True, "end_marker": 0}},
             "end_marker 0 must lie after start_marker 0"),
            ("set_clip_properties", {"track_index": 2,
                                     "properties": {"muted": True, "pitch_coarse": 99}},
             "pitch_coarse 99 is outside -48 to 48"),
            ("set_clip_properties", {"properties": {"muted": True, "ram_mode": True}},
             "Riff is a MIDI clip; ram_mode is an audio-clip setting"),
            ("set_clip_properties", {"properties": {"looping": False, "launch_mode": 4}},
             "launch_mode 4 is outside 0 to 3"),
            ("set_clip_properties", {"properties": {"muted": True, "color_index": 70}},
             "color_index 70 is outside 0 to 69"),
            ("set_clip_properties", {"properties": {"legato": True, "velocity_amount": 1.5}},
             "velocity_amount 1.5 is outside 0 to 1"),
            ("set_clip_properties", {"properties": {"muted": True, "signature_denominator": 3}},
             "signature_denominator 3 is not 1, 2, 4, 8 or 16"),
            ("set_clip_properties", {"properties": {"muted": True, "signature_numerator": 0}},
             "signature_numerator 0 is outside 1 to 99"),
            ("set_clip_properties", {"start": 16, "properties": {"muted": True, "loop_end": -1}},
             "loop_end -1 must lie after loop_start 0"),
            ("set_clip_properties", {"properties": {"muted": True, "launch_mode": True}},
             "launch_mode must be a whole number, not true"),
            ("set_clip_properties", {"clip_index": 3, "properties": {"muted": True}},
             "Slot 3 on Bass has no clip"),
        ])


class InfoTest(ClipTestCase):

    def test_midi_audio_and_arrangement_clips(self):
        client = self.client()
        midi = client.result("get_clip_info", {})
        midi.pop("track_epoch")
        self.assertEqual(["track", "name", "length", "start_time", "end_time", "is_audio_clip",
                          "is_arrangement_clip", "has_envelopes", "is_playing",
                          "is_recording", "playing_position", "muted", "looping", "loop_start",
                          "loop_end", "start_marker", "end_marker", "launch_mode",
                          "launch_quantization", "legato", "velocity_amount",
                          "signature_numerator", "signature_denominator", "color_index"],
                         list(midi))
        self.assertEqual(("Riff", 4.0, False, False), (midi["name"], midi["length"],
                                                       midi["is_audio_clip"],
                                                       midi["has_envelopes"]))
        audio = client.result("get_clip_info", {"track_index": 2, "start": 4})
        self.assertEqual([0, 1, 2, 3, 4, 6], audio["available_warp_modes"])
        self.assertEqual((True, True, "/samples/Break.wav", 0.4, "0.0 dB"),
                         (audio["is_arrangement_clip"], audio["is_audio_clip"],
                          audio["file_path"], audio["gain"], audio["gain_display_string"]))
        self.assertIn("ram_mode", audio)
        self.assertNotIn("is_take_lane_clip", audio)
        self.assertNotIn("groove", audio)

    def test_envelopes_and_the_groove_show(self):
        client = self.client()
        client.result("set_clip_envelope", {"mixer": True, "parameter": "pan",
                                            "points": [{"time": 0, "value": 0.5}]})

        def groove():
            from Live.Groove import Groove
            self.slot_clip(0, 0)._groove = Groove("Swing 8-55")
        self.on_main(groove)
        info = client.result("get_clip_info", {})
        self.assertEqual((True, "Swing 8-55"), (info["has_envelopes"], info["groove"]))
        self.assertEqual(["groove", "track_epoch"], list(info)[-2:])


class Live122InfoTest(ClipTestCase):
    FIXTURE = dict(CLIP_SET, live_version="12.2.5")

    def test_take_lane_membership_shows(self):
        info = self.client().result("get_clip_info", {})
        self.assertEqual(False, info["is_take_lane_clip"])


class EditsTest(ClipTestCase):

    def notes(self, track=0, slot=0):
        return self.on_main(lambda: sorted((n._pitch, round(n._start_time, 6))
                                           for n in self.slot_clip(track, slot)._notes))

    def test_quantize(self):
        client = self.client()
        client.result("set_clip_notes", {"notes": [{"pitch": 60, "start": 0.1, "duration": 1},
                                                   {"pitch": 62, "start": 1.4, "duration": 1}]})
        for params, grid, notes in [
            ({"grid": "1/4", "amount": 0.5}, "1/4", [(60, 0.05), (62, 1.2)]),
            ({"grid": " 1/8T ", "amount": 3}, "1/8t", [(60, 0.0), (62, 1.333333)]),
        ]:
            with self.subTest(params=params):
                result = self.result(client, "quantize_clip", params)
                self.assertEqual({"track": "Bass", "clip": "Riff", "grid": grid}, result)
                self.assertEqual(notes, self.notes())
        self.assertEqual("1/16", client.result("quantize_clip")["grid"])
        self.assert_refusals(client, [
            ("quantize_clip", {"grid": "1/12"}, "grid is one of %s" % GRIDS),
            ("quantize_clip", {"amount": "all"}, "could not convert string to float: 'all'"),
        ])

    def test_crop_and_duplicate_loop(self):
        client = self.client()
        cropped = self.result(client, "crop_clip", {"clip_index": 1})
        self.assertEqual({"track": "Bass", "clip": "Late Loop", "length": 4.0, "how": "crop"},
                         cropped)
        self.assertEqual([(65, 2.0)], self.notes(slot=1))

        doubled = self.result(client, "duplicate_loop", {})
        self.assertEqual({"track": "Bass", "clip": "Riff", "length": 8.0}, doubled)
        self.assertEqual([(60, 0.0), (60, 4.0), (62, 1.5), (62, 5.5)], self.notes())

    def test_an_arrangement_audio_clip_is_trimmed_to_its_markers(self):
        client = self.client()
        self.result(client, "set_clip_properties", {"track_index": 2, "start": 4, "properties": {
            "start_marker": 5, "end_marker": 7}})
        result = self.result(client, "crop_clip", {"track_index": 2, "start": 4})
        self.assertEqual({"track": "Loops", "clip": "Break", "length": 8.0,
                          "how": "trimmed to its markers"}, result)
        song = self.host.song
        self.assertEqual((5.0, 7.0), self.on_main(lambda: (
            song._tracks[2]._arrangement_clips[0]._loop_start,
            song._tracks[2]._arrangement_clips[0]._loop_end)))


if __name__ == "__main__":
    unittest.main()
