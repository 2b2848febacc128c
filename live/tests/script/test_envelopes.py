"""Clip envelopes: device and mixer targets, points in raw units, decibels or
as the display reads them, clearing, the refusals, and arrangement MIDI clips
rebuilt through a scratch session clip that never stays behind."""

import unittest

from clip_sets import CLIP_SET, ClipTestCase
from Live.Groove import Groove

RAMP = [{"time": 0, "value": 0.1}, {"time": 2, "value": 0.9}]


def envelopes(clip):
    return {p._name: list(e._points) for p, e in clip._envelopes.items()}


def first_arrangement_clip(song, track):
    return min(song._tracks[track]._arrangement_clips, key=lambda c: c._start_time)


class SessionEnvelopesTest(ClipTestCase):

    def riff_envelopes(self):
        return self.on_main(lambda: envelopes(self.slot_clip(0, 0)))

    def test_device_and_mixer_targets(self):
        client = self.client()
        for params, device, parameter, points in [
            ({"device_index": 1, "parameter": "Resonance", "points": RAMP},
             "Auto Filter", "Resonance", [(0.0, 0.1), (2.0, 0.9)]),
            ({"device_index": 1, "parameter": 2, "points": [{"time": 1, "value": 7}]},
             "Auto Filter", "Resonance", [(1.0, 1.0)]),  # clamped to the range
            ({"mixer": True, "parameter": " Send B", "points": RAMP}, "Mixer", "B-Send",
             [(0.0, 0.1), (2.0, 0.9)]),
            ({"mixer": True, "parameter": "a", "points": RAMP[:1]}, "Mixer", "A-Send",
             [(0.0, 0.1)]),
            ({"mixer": "yes", "parameter": "Pan", "points": [{"time": 0, "value": -0.5}]},
             "Mixer", "Track Panning", [(0.0, -0.5)]),
            ({"mixer": True, "parameter": "fader", "points": RAMP}, "Mixer", "Track Volume",
             [(0.0, 0.1), (2.0, 0.9)]),
        ]:
            with self.subTest(params=params):
                result = self.result(client, "set_clip_envelope", params)
                self.assertEqual(["track", "clip", "via", "written", "device", "parameter",
                                  "points"], list(result))
                self.assertEqual({"track": "Bass", "clip": "Riff", "via": "clip",
                                  "written": [{"device": device, "parameter": parameter,
                                               "points": len(points)}],
                                  "device": device, "parameter": parameter,
                                  "points": len(points)}, result)
                self.assertEqual(points, self.riff_envelopes()[parameter])

    def test_several_envelopes_take_the_top_level_device(self):
        client = self.client()
        result = self.result(client, "set_clip_envelope", {"device_index": 1, "envelopes": [
            {"parameter": 2, "points": RAMP},
            {"parameter": 3, "points": [{"time": 0, "value": 12}]},
            {"mixer": True, "parameter": "volume", "points": [{"time": 1, "value": -6}],
             "db": True}]})
        self.assertEqual([("Auto Filter", "Resonance", 2), ("Auto Filter", "Drive", 1),
                          ("Mixer", "Track Volume", 1)],
                         [(w["device"], w["parameter"], w["points"]) for w in result["written"]])
        held = self.riff_envelopes()
        self.assertEqual([(0.0, 12.0)], held["Drive"])
        song = self.host.song
        shown = self.on_main(lambda: song._tracks[0]._mixer_device._volume.str_for_value(
            held["Track Volume"][0][1]))
        self.assertEqual("-6.0 dB", shown)

    def test_points_aimed_at_what_the_display_reads(self):
        client = self.client()
        self.result(client, "set_clip_envelope", {"device_index": 1, "parameter": "Frequency",
                                                  "display": True, "points": [
                                                      {"time": 0, "value": 200},
                                                      {"time": 1, "value": 16000},
                                                      {"time": 2, "value": 200}]})
        points = self.riff_envelopes()["Frequency"]
        song = self.host.song
        texts = self.on_main(lambda: [song._tracks[0]._devices[1]._parameters[1].str_for_value(v)
                                      for _, v in points])
        self.assertEqual(["200 Hz", "16.00 kHz", "200 Hz"], texts)
        self.assertTrue(all(0.0 < v < 1.0 for _, v in points))

    def test_display_points_on_a_pan_and_a_fader(self):
        """A pan display reads signed; display with db takes the display path alone."""
        client = self.client()
        song = self.host.song
        mixer = lambda: song._tracks[0]._mixer_device
        for params, control, texts in [
            ({"mixer": True, "parameter": "pan", "display": True, "points": [
                {"time": 0, "value": -25}, {"time": 1, "value": 10}, {"time": 2, "value": 0}]},
             "_panning", ["25L", "10R", "C"]),
            ({"mixer": True, "parameter": "volume", "display": True, "db": True,
              "points": [{"time": 0, "value": -6}, {"time": 1, "value": -50}]},
             "_volume", ["-6.0 dB", "-50.0 dB"]),
        ]:
            with self.subTest(params=params):
                result = self.result(client, "set_clip_envelope", params)
                name = result["parameter"]
                shown = self.on_main(lambda: [getattr(mixer(), control).str_for_value(v)
                                              for _, v in envelopes(self.slot_clip(0, 0))[name]])
                self.assertEqual(texts, shown)

    def test_clearing(self):
        client = self.client()
        self.result(client, "set_clip_envelope", {"device_index": 1, "parameter": 2,
                                                  "points": RAMP})
        self.result(client, "set_clip_envelope", {"device_index": 1, "parameter": 2,
                                                  "clear": False,
                                                  "points": [{"time": 3, "value": 0.5}]})
        self.assertEqual([(0.0, 0.1), (2.0, 0.9), (3.0, 0.5)],
                         self.riff_envelopes()["Resonance"])
        self.result(client, "set_clip_envelope", {"device_index": 1, "parameter": 2,
                                                  "points": [{"time": 3, "value": 0.5}]})
        self.assertEqual([(3.0, 0.5)], self.riff_envelopes()["Resonance"])
        self.result(client, "set_clip_envelope", {"mixer": True, "parameter": "pan",
                                                  "points": RAMP})

        one = self.result(client, "clear_envelopes", {"device_index": 1, "parameter": 2})
        self.assertEqual({"track": "Bass", "clip": "Riff", "cleared": "Resonance"}, one)
        self.assertEqual(["Track Panning"], list(self.riff_envelopes()))
        every = self.result(client, "clear_envelopes", {})
        self.assertEqual({"track": "Bass", "clip": "Riff", "cleared": "all"}, every)
        self.assertEqual({}, self.riff_envelopes())

    def test_refusals_change_nothing(self):
        self.assert_refusals(self.client(), [
            ("set_clip_envelope", {"mixer": True, "parameter": "tempo", "points": RAMP},
             "Tempo is on Main only (track_index -1)"),
            ("set_clip_envelope", {"mixer": True, "parameter": "XFade", "points": RAMP},
             "Crossfader is on Main only (track_index -1)"),
            ("set_clip_envelope", {"mixer": True, "parameter": "cue volume", "points": RAMP},
             "Cue is on Main only (track_index -1)"),
            ("set_clip_envelope", {"mixer": True, "parameter": "Send C", "points": RAMP},
             "Mixer parameter is Volume, Pan or Send A..B"),
            ("set_clip_envelope", {"mixer": True, "points": RAMP},
             "Mixer parameter is Volume, Pan or Send A..B"),
            ("set_clip_envelope", {"device_index": 5, "points": RAMP},
             "Device 5 does not exist on Bass"),
            ("set_clip_envelope", {"device_index": 1, "parameter": "Cutoff", "points": RAMP},
             "Parameter not found: Cutoff"),
            ("set_clip_envelope", {"device_index": 1, "parameter": 2, "points": "up"},
             "points must be a list of {time, value} objects"),
            ("set_clip_envelope", {"device_index": 1, "parameter": 2,
                                   "points": RAMP + [{"time": 4}]}, "value"),
            ("set_clip_envelope", {"device_index": 1, "parameter": 2,
                                   "points": RAMP + [{"time": "nan", "value": 1}]},
             "time must be a finite number, not nan"),
            ("set_clip_envelope", {"device_index": 1, "envelopes": [
                {"parameter": 2, "points": RAMP}, {"parameter": 9, "points": RAMP}]},
             "Parameter 9 does not exist"),
            ("set_clip_envelope", {"clip_index": 3, "points": RAMP}, "Slot 3 on Bass has no clip"),
            ("clear_envelopes", {"start": 3}, "No clip starts at 3.0 on Bass"),
            ("clear_envelopes", {"mixer": True}, "Name the mixer parameter to clear (Volume, Pan "
             "or a send); without mixer and parameter every envelope is cleared"),
            ("set_clip_envelope", {"device_index": True, "parameter": 2, "points": RAMP},
             "device_index must be an index, not true"),
            ("set_clip_envelope", {"envelopes": [{"device_index": True, "parameter": 2,
                                                  "points": RAMP}]},
             "device_index must be an index, not true"),
            ("set_clip_envelope", {"device_index": 1, "parameter": "Frequency", "display": True,
                                   "points": [{"time": 0, "value": True}]},
             "value must be a number, not true"),
            ("set_clip_envelope", {"track_index": 2, "start": 4, "mixer": True,
                                   "parameter": "volume", "points": RAMP},
             "This Live gives arrangement audio clips no envelopes (Cannot create an automation "
             "envelope for an arrangement clip): use automate_arrangement, which records it as "
             "the track's automation"),
        ])


class EnvelopeClassesTest(ClipTestCase):
    """Live 11 to 12.1 hand out Live.Clip.AutomationEnvelope, Live 12.2
    Live.Envelope.Envelope; the script writes both the same way."""
    FIXTURE = dict(CLIP_SET, live_version="11.3.43")
    CLASS = "AutomationEnvelope"

    def test_written(self):
        self.result(self.client(), "set_clip_envelope", {"device_index": 1, "parameter": 2,
                                                         "points": RAMP})
        self.assertEqual([(self.CLASS, [(0.0, 0.1), (2.0, 0.9)])], self.on_main(lambda: [
            (type(e).__name__, e._points) for e in self.slot_clip(0, 0)._envelopes.values()]))


class Live122EnvelopeClassesTest(EnvelopeClassesTest):
    FIXTURE = dict(CLIP_SET, live_version="12.2.5")
    CLASS = "Envelope"


class ArrangementEnvelopesTest(ClipTestCase):
    """Live gives arrangement MIDI clips no envelopes: the clip is rebuilt in a
    scratch session slot and copied back over itself."""

    def verse(self):
        return self.on_main(lambda: first_arrangement_clip(self.host.song, 0))

    def dress_the_verse(self):
        def dress():
            verse = self.host.song._tracks[0]._arrangement_clips[0]
            verse._loop_start, verse._loop_end = 1.0, 3.0
            verse._start_marker, verse._end_marker = 0.5, 4.5  # unlooped: the 4 beats it spans
            verse._color, verse._muted = 0x3366FF, True
            verse._signature_numerator, verse._signature_denominator = 7, 8
            verse._groove = Groove("MPC 16 Swing-62")
            from Live.Clip import MidiNote, MidiNoteSpecification
            verse._notes.append(MidiNote(MidiNoteSpecification(55, 4.25, 0.25, 64.0)))
        self.on_main(dress)

    def carried(self, clip):
        return self.on_main(lambda: (
            clip._name, clip._start_time, clip._span, clip._looping, clip._loop_start,
            clip._loop_end, clip._start_marker, clip._end_marker, clip._color, clip._muted,
            clip._signature_numerator, clip._signature_denominator,
            clip._groove._name if clip._groove else None,
            sorted((n._pitch, n._start_time, n._velocity) for n in clip._notes)))

    def test_written_through_a_session_copy(self):
        client = self.client()
        self.dress_the_verse()
        expected = self.carried(self.verse())
        before = self.state()
        result = self.result(client, "set_clip_envelope", {"start": 0, "device_index": 1,
                                                           "parameter": 2, "points": RAMP})
        self.assertEqual(["track", "clip", "via", "written", "kept_envelopes",
                          "envelopes_on_copy", "why", "device", "parameter", "points", "note"],
                         list(result))
        self.assertEqual(("Bass", "Verse", "session copy", 0, None),
                         (result["track"], result["clip"], result["via"],
                          result["kept_envelopes"], result["envelopes_on_copy"]))
        self.assertEqual("Cannot create an automation envelope for an arrangement clip",
                         result["why"])
        self.assertTrue(result["note"].startswith("Live does not show a script the envelopes"))
        copy = self.verse()
        self.assertEqual(expected, self.carried(copy))
        self.assertEqual({"Resonance": [(0.0, 0.1), (2.0, 0.9)]},
                         self.on_main(lambda: envelopes(copy)))
        tracks, scenes = self.state()
        self.assertEqual((before[0][0][2], 4), (tracks[0][2], scenes), "no scratch clip is left")

    def test_a_full_track_gets_a_scene_for_the_copy_and_loses_it_again(self):
        client = self.client()
        for slot in (2, 3):
            self.result(client, "create_midi_clip", {"clip_index": slot})
        before = self.state()
        result = self.result(client, "set_clip_envelope", {"start": 16, "mixer": True,
                                                           "parameter": "volume",
                                                           "points": RAMP})
        self.assertEqual("session copy", result["via"])
        after = self.state()
        self.assertEqual((before[1], before[0][0][2]), (after[1], after[0][0][2]))
        song = self.host.song
        self.on_main(lambda: song.undo())  # the whole rebuild is one step
        self.assertEqual(before, self.state())

    def test_a_failed_copy_leaves_no_scratch_clip_or_scene(self):
        client = self.client()
        for slot in (2, 3):
            self.result(client, "create_midi_clip", {"clip_index": slot})
        song = self.host.song

        def refuse(clip, time):
            raise RuntimeError("Live refused the copy")

        def break_the_copy():
            object.__setattr__(song._tracks[0], "duplicate_clip_to_arrangement", refuse)
        self.on_main(break_the_copy)
        before = self.state()
        reply = client.request("set_clip_envelope", {"start": 0, "device_index": 1,
                                                     "parameter": 2, "points": RAMP})
        self.assertEqual({"status": "error", "message": "Live refused the copy"}, reply)
        self.assertEqual(before, self.state())


class CopiedEnvelopesTest(ClipTestCase):
    """A session clip with envelopes copied onto the arrangement: Live does not
    say whether they came along."""
    KEPT = None

    def test_whether_the_copy_kept_its_envelopes(self):
        client = self.client()
        self.result(client, "set_clip_envelope", {"device_index": 1, "parameter": 2,
                                                  "points": RAMP})
        plain = self.result(client, "duplicate_to_arrangement", {"clip_index": 1, "start": 8})
        self.assertNotIn("envelopes_kept", plain)
        result = self.result(client, "duplicate_to_arrangement", {"starts": [32, 40]})
        self.assertEqual(["track", "clip", "start", "starts", "length", "envelopes_kept"],
                         list(result))
        self.assertEqual(self.KEPT, result["envelopes_kept"])


class ShownCopiedEnvelopesTest(CopiedEnvelopesTest):
    FIXTURE = dict(CLIP_SET, arrangement_envelopes_shown=True)
    KEPT = True


class ShownArrangementEnvelopesTest(ClipTestCase):
    """A Live that shows a script the envelopes of arrangement clips: the ones
    already there are carried over and the copy is checked."""
    FIXTURE = dict(CLIP_SET, arrangement_envelopes_shown=True)

    def test_other_envelopes_are_carried_over(self):
        client = self.client()

        def automate_drive():
            verse = self.host.song._tracks[0]._arrangement_clips[0]
            drive = self.host.song._tracks[0]._devices[1]._parameters[3]
            from Live.Clip import AutomationEnvelope
            verse._envelopes[drive] = AutomationEnvelope(drive, [(0.0, 0.0), (4.0, 24.0)])
        self.on_main(automate_drive)
        result = self.result(client, "set_clip_envelope", {"start": 0, "device_index": 1,
                                                           "parameter": 2, "points": RAMP})
        self.assertEqual((1, True), (result["kept_envelopes"], result["envelopes_on_copy"]))
        self.assertNotIn("note", result)
        drive = self.on_main(lambda: envelopes(first_arrangement_clip(self.host.song, 0))["Drive"])
        self.assertEqual(65, len(drive))  # every sixteenth of the four beats, both ends
        self.assertAlmostEqual(12.0, dict(drive)[2.0], places=2)


if __name__ == "__main__":
    unittest.main()
