"""The conventions every command uses: reading params, addressing tracks,
devices, parameters and clips, the shared records, display numbers and notes.
Anything that touches Live's objects runs on Live's main thread."""

import math
import unittest

from harness import HostTestCase, basic_set

RACK = {"name": "Instrument Rack", "class_name": "InstrumentGroupDevice", "type": "instrument",
        "chains": [{"name": "Low", "devices": [{"name": "Simpler", "type": "instrument"}]},
                   {"name": "High", "devices": [{"name": "Wavetable", "type": "instrument"},
                                                {"name": "Saturator"}]}]}
FILTER = {"name": "Auto Filter", "class_name": "AutoFilter", "parameters": [
    {"name": "Device On", "value": 1, "curve": "items", "items": ["Off", "On"]},
    {"name": "Frequency", "value": 0.5, "curve": "freq"},
    {"name": "2", "value": 0.5},
    {"name": "Mode", "value": 0, "curve": "items", "items": ["Clean", "OSR"]},
    {"name": "Drive", "value": 0.5, "curve": "lagging"},
    {"name": "Decay", "value": 0.0, "max": 2.0, "curve": "off_then_ms"},
    {"name": "Threshold", "value": 0.85, "curve": "db"},
    {"name": "Width", "value": 0.0, "min": -1.0, "curve": "pan"},
    # numbers a display shows out of order, and one that leaps over most of them
    {"name": "Shuffle", "value": 0, "max": 3, "curve": "items", "items": ["1", "5", "2", "8"],
     "quantized": False},
    {"name": "Leap", "value": 0, "max": 3, "curve": "items", "items": ["10", "20", "30", "90"],
     "quantized": False},
]}

SET = basic_set(
    scenes=[{"name": "Intro", "signature": [7, 8]}, {"name": "Verse", "tempo": 128}, {}],
    tracks=[
        {"name": "Drums", "kind": "group", "folded": True},
        {"name": "Kick", "kind": "audio", "group": "Drums", "crossfade": "B", "volume": 0.0},
        {"name": "Keys", "devices": [RACK, FILTER, {"name": "My TESSIVA meter"}],
         "clips": [{"slot": 0, "name": "Riff", "length": 8.0}],
         "arrangement_clips": [{"start": 8.0, "length": 4.0, "name": "Chorus"}]},
        {"name": "Frozen", "kind": "audio", "frozen": True, "crossfade": "A"},
    ],
    returns=[{"name": "A-Reverb"}],
)


class AddressingTest(HostTestCase):
    FIXTURE = SET

    def lookup(self, method, params):
        """What a lookup gives, or the message it fails with."""
        surface = self.surface

        def run():
            try:
                found = getattr(surface, method)(params)
            except Exception as error:
                return ("error", self.module._error_text(error))
            if isinstance(found, tuple):
                return tuple(_name(x) for x in found)
            return _name(found)

        return self.on_main(run)

    def test_tracks(self):
        for params, expected in [
            ({}, "Drums"),
            ({"track_index": 2}, "Keys"),
            ({"track_index": "2"}, "Keys"),
            ({"track_index": -1}, "Main"),
            ({"return_index": 0, "track_index": 2}, "A-Reverb"),
            ({"return_index": None, "track_index": 2}, "Keys"),
            ({"track_index": 4}, ("error", "Track 4 does not exist")),
            ({"track_index": -2}, ("error", "Track -2 does not exist")),  # never tracks[-2]
            ({"return_index": -1}, ("error", "Return track -1 does not exist")),
            ({"return_index": 1}, ("error", "Return track 1 does not exist")),
            ({"track_index": 1.5}, ("error", "track_index must be a whole number, not 1.5")),
            ({"track_index": float("nan")},
             ("error", "track_index must be a finite number, not nan")),
            ({"track_index": "two"}, ("error", "could not convert string to float: 'two'")),
        ]:
            with self.subTest(params=params):
                self.assertEqual(expected, self.lookup("_track", params))

    def test_devices_and_chains(self):
        keys = {"track_index": 2}
        for params, expected in [
            ({}, ("Keys", "Instrument Rack")),
            ({"chain_path": [[1, 0]]}, ("Keys", "Wavetable")),
            ({"chain_path": [[1, 1]]}, ("Keys", "Saturator")),
            ({"chain_path": []}, ("Keys", "Instrument Rack")),
            ({"device_index": 2}, ("Keys", "My TESSIVA meter")),
            ({"device_index": 3}, ("error", "Device 3 does not exist on Keys")),
            ({"device_index": -1}, ("error", "Device -1 does not exist on Keys")),
            ({"chain_path": [[2, 0]]}, ("error", "Instrument Rack has no chain 2")),
            ({"chain_path": [[-1, 0]]}, ("error", "Instrument Rack has no chain -1")),
            ({"chain_path": [[0, 1]]}, ("error", "Chain Low of Instrument Rack has no device 1")),
            ({"device_index": 1, "chain_path": [[0, 0]]}, ("error", "Auto Filter has no chain 0")),
            ({"chain_path": [1, 0]},
             ("error", "chain_path must be a list of [chain index, device index] pairs")),
        ]:
            with self.subTest(params=params):
                self.assertEqual(expected, self.lookup("_device", dict(keys, **params)))

    def test_parameters(self):
        module = self.module

        def find(which):
            device = self.host.song.tracks[2].devices[1]
            try:
                return module._parameter(device, which).name
            except Exception as error:
                return "error: %s" % error

        for which, expected in [(1, "Frequency"), (2.0, "2"),
                                ("2", "2"), ("Mode", "Mode"), (3, "Mode"),
                                (2.5, "error: Parameter not found: 2.5"),
                                ("mode", "error: Parameter not found: mode"),
                                (-1, "error: Parameter -1 does not exist"),
                                (10, "error: Parameter 10 does not exist")]:
            with self.subTest(which=which):
                self.assertEqual(expected, self.on_main(lambda: find(which)))

    def test_slots_and_clips(self):
        keys = {"track_index": 2}
        for method, params, expected in [
            ("_clip_slot", {}, ("Keys", "slot")),
            ("_clip_slot", {"clip_index": 3}, ("error", "Clip slot 3 does not exist on Keys")),
            ("_clip_slot", {"clip_index": -1}, ("error", "Clip slot -1 does not exist on Keys")),
            ("_clip", {}, ("Keys", "Riff")),
            ("_clip", {"clip_index": 1}, ("error", "Slot 1 on Keys has no clip")),
            ("_any_clip", {"start": 8.0005}, ("Keys", "Chorus")),
            ("_any_clip", {"start": 8.0, "clip_index": 0}, ("Keys", "Riff")),
            ("_any_clip", {"start": 3}, ("error", "No clip starts at 3.0 on Keys")),
        ]:
            with self.subTest(method=method, params=params):
                self.assertEqual(expected, self.lookup(method, dict(keys, **params)))


def _name(obj):
    try:
        return obj.name
    except AttributeError:
        return "slot"


class RecordsTest(HostTestCase):
    FIXTURE = SET

    def describe(self, fn):
        module, song = self.module, self.host.song
        return self.on_main(lambda: fn(module, song))

    def test_track_descriptions(self):
        tracks = self.describe(lambda m, song: [
            m._describe_track(i, t, "track") for i, t in enumerate(song.tracks)])
        group, kick, keys, frozen = tracks
        self.assertEqual(["index", "kind", "name", "colour", "muted", "soloed", "volume", "pan",
                          "devices", "volume_db", "type", "armed", "is_group", "folded"],
                         list(group))
        self.assertEqual(("group", True, True, None), (group["type"], group["is_group"],
                                                       group["folded"], group["armed"]))
        self.assertEqual(("audio", "Drums", "B", -70.0, False),
                         (kick["type"], kick["group"], kick["crossfade"], kick["volume_db"],
                          kick["armed"]))
        self.assertEqual((0.85, 0.0, 0.0), (keys["volume"], keys["pan"], keys["volume_db"]))
        self.assertNotIn("crossfade", keys)
        self.assertNotIn("group", keys)
        self.assertNotIn("frozen", keys)
        self.assertEqual((True, "A"), (frozen["frozen"], frozen["crossfade"]))
        self.assertEqual([False, False, True], [d["tessiva"] for d in keys["devices"]])
        self.assertEqual({"index": 0, "name": "Instrument Rack",
                          "class_name": "InstrumentGroupDevice", "active": True,
                          "tessiva": False, "type": "instrument"}, keys["devices"][0])

        master = self.describe(lambda m, song: m._describe_track(-1, song.master_track, "master"))
        self.assertEqual(["index", "kind", "name", "colour", "muted", "soloed", "volume", "pan",
                          "devices", "volume_db"], list(master))
        self.assertEqual((-1, False, False), (master["index"], master["muted"], master["soloed"]))

    def test_clip_and_scene_descriptions(self):
        clip = self.describe(lambda m, song: m._describe_clip(0, song.tracks[2].clip_slots[0]))
        self.assertEqual({"index": 0, "name": "Riff", "length": 8.0, "is_midi": True,
                          "playing": False, "looping": True, "loop_start": 0.0, "loop_end": 8.0,
                          "colour": "#888888"}, clip)
        placed = self.describe(lambda m, song: m._describe_arrangement_clip(
            song.tracks[2].arrangement_clips[0]))
        self.assertEqual({"name": "Chorus", "start": 8.0, "end": 12.0, "length": 4.0,
                          "is_midi": True, "colour": "#888888"}, placed)
        scenes = self.describe(lambda m, song: [m._describe_scene(i, s)
                                                for i, s in enumerate(song.scenes)])
        self.assertEqual([
            {"index": 0, "name": "Intro", "tempo": -1.0, "tempo_enabled": False,
             "signature": "7/8"},
            {"index": 1, "name": "Verse", "tempo": 128.0, "tempo_enabled": True},
            {"index": 2, "name": "", "tempo": -1.0, "tempo_enabled": False}], scenes)

    def test_notes_written_and_read_back(self):
        notes = [{"pitch": 60, "start": 0, "duration": 1},
                 {"pitch": "62", "start": 1.5, "duration": 0.5, "velocity": 90.6, "mute": "false",
                  "probability": 1.5, "velocity_deviation": -200, "release_velocity": 30}]

        def write_and_read(m, song):
            clip = song.tracks[2].clip_slots[0].clip
            clip.add_new_notes(tuple(m._make_notes(notes)))
            return [m._note_dict(n) for n in clip.get_notes_extended(0, 128, 0.0, 8.0)]

        self.assertEqual([
            {"pitch": 60, "start": 0.0, "duration": 1.0, "velocity": 100, "mute": False},
            {"pitch": 62, "start": 1.5, "duration": 0.5, "velocity": 91, "mute": False,
             "velocity_deviation": -127.0, "release_velocity": 30},
        ], self.describe(write_and_read))

    def test_notes_that_cannot_be_made(self):
        module = self.module
        for notes, message in [
            ([{"start": 0, "duration": 1}], "pitch"),
            ([{"pitch": 60, "duration": 1}], "start"),
            ([{"pitch": 60, "start": 0, "duration": None}], "duration"),
            ([{"pitch": 60, "start": "nan", "duration": 1}], "start must be a finite number, not nan"),
            ([60], "Each note must be an object with pitch, start and duration"),
        ]:
            with self.subTest(notes=notes):
                def make():
                    try:
                        module._make_notes(notes)
                    except Exception as error:
                        return module._error_text(error)
                self.assertEqual(message, self.on_main(make))

    def test_unfolding_to_a_track_in_a_folded_group(self):
        def unfold(m, song):
            kick = song.tracks[1]
            unfolded = m._unfold_to(kick)
            return [g.name for g in unfolded], song.tracks[0].fold_state

        self.assertEqual((["Drums"], False), self.describe(unfold))


class NotesWithoutExtrasTest(HostTestCase):
    FIXTURE = basic_set(note_extras=False)

    def test_a_live_without_the_extra_fields_gets_plain_notes(self):
        module = self.module
        specs = self.on_main(lambda: module._make_notes(
            [{"pitch": 60, "start": 0, "duration": 1, "probability": 0.5}]))
        self.assertEqual((60, 1.0), (specs[0].pitch, specs[0].probability))


class DisplayTest(HostTestCase):
    FIXTURE = SET

    def aim(self, parameter_index, target, method="_value_for_display"):
        module, song = self.module, self.host.song

        def run():
            parameter = song.tracks[2].devices[1].parameters[parameter_index]
            try:
                value = getattr(module, method)(parameter, target)
            except Exception as error:
                return "error: %s" % error
            return value, parameter.str_for_value(value), parameter.min, parameter.max

        return self.on_main(run)

    def test_aiming_at_a_display_number(self):
        value, text, _, _ = self.aim(1, 1200.0)
        self.assertEqual("1.20 kHz", text)
        value, text, _, top = self.aim(1, 30000.0)
        self.assertEqual(top, value)  # the maximum exactly, not a bisection step below it
        value, text, bottom, _ = self.aim(1, 1.0)
        self.assertEqual(bottom, value)
        value, text, _, _ = self.aim(5, 250.0)  # steps into an end that reads "Off"
        self.assertEqual("250.0 ms", text)

    def test_displays_that_cannot_be_aimed_at(self):
        self.assertEqual("error: DISPLAY_LAGS: Drive shows the same text for every value "
                         "until it is set", self.aim(4, 10.0))
        self.assertEqual("error: Mode shows no number to aim at; give value instead",
                         self.aim(3, 1.0))
        for index, name, target in [(8, "Shuffle", 3.0), (9, "Leap", 50.0)]:
            with self.subTest(name=name):
                self.assertEqual("error: %s does not rise or fall with its value; give value "
                                 "instead" % name, self.aim(index, target))

    def test_an_end_that_reads_minus_infinity_is_stepped_into_to_its_edge(self):
        # A decade's step from -inf reads -42.1 dB: every target below it was aimed there.
        for target, text in [(-50.0, "-50.0 dB"), (-69.0, "-69.0 dB"), (-60.0, "-60.0 dB"),
                             (-43.0, "-43.0 dB"), (-42.1, "-42.1 dB"), (-12.0, "-12.0 dB")]:
            with self.subTest(target=target):
                self.assertEqual(text, self.aim(6, target)[1])
        value, text, _, _ = self.aim(6, -90.0)  # below what it shows: its lowest number
        self.assertEqual("-69.9 dB", text)

    def test_pans_read_as_signed_numbers(self):
        for target, text in [(-25.0, "25L"), (10.0, "10R"), (0.0, "C"), (-50.0, "50L"),
                             (50.0, "50R"), (-0.4, "C")]:
            with self.subTest(target=target):
                self.assertEqual(text, self.aim(7, target)[1])

    def test_aiming_a_fader_at_decibels(self):
        module, song = self.module, self.host.song

        def run(db):
            fader = song.tracks[2].mixer_device.volume
            value = module._value_for_db(fader, db)
            return fader.str_for_value(value)

        for db, text in [(0.0, "0.0 dB"), (-12.0, "-12.0 dB"), (6.0, "6.0 dB"),
                         (-200.0, "-inf dB")]:
            with self.subTest(db=db):
                self.assertEqual(text, self.on_main(lambda: run(db)))


    def test_an_aimed_value_still_reads_its_target_once_live_stores_it(self):
        # Live keeps values as 32-bit floats: a value at the very edge of a
        # display step would be stored on the step before.
        module, song = self.module, self.host.song

        def run():
            fader = song.tracks[2].mixer_device.volume
            frequency = song.tracks[2].devices[1].parameters[1]
            misses = []
            for tenth in range(-600, 61):
                text = "%.1f dB" % (tenth / 10.0) if tenth else "0.0 dB"
                fader.value = module._value_for_db(fader, tenth / 10.0)
                if str(fader) != text:
                    misses.append((text, str(fader)))
            for hundredth in range(100, 2000, 7):  # 1.00 to 19.99 kHz
                target = hundredth * 10.0
                frequency.value = module._value_for_display(frequency, target)
                shown = module._display_number(frequency, frequency.value)
                if abs(shown - target) > 1e-6:
                    misses.append((target, frequency.str_for_value(frequency.value)))
            return misses

        self.assertEqual([], self.on_main(run))


class PureConventionsTest(HostTestCase):
    """Functions that use no Live object."""

    def test_flags(self):
        to_flag = self.module._to_flag
        for value, expected in [(True, True), (False, False), ("false", False), ("False", False),
                                ("true", True), (" yes ", True), ("0", False), ("1", True),
                                ("", False), ("off", False), ("on", True), (1, True), (0, False),
                                (0.5, True), (None, False)]:
            with self.subTest(value=value):
                self.assertIs(expected, to_flag(value, "mute"))
        for value, message in [("maybe", 'mute must be true or false, not "maybe"'),
                               (float("nan"), "mute must be true or false, not nan"),
                               ([1], "mute must be true or false, not [1]"),
                               ({}, "mute must be true or false, not {}")]:
            with self.subTest(value=value):
                with self.assertRaises(ValueError) as raised:
                    to_flag(value, "mute")
                self.assertEqual(message, str(raised.exception))

    def test_numbers(self):
        m = self.module
        for fn, value, expected in [(m._to_float, "1.5", 1.5), (m._to_float, 2, 2.0),
                                    (m._to_float, " -3 ", -3.0), (m._to_int, "2", 2),
                                    (m._to_int, 2.0, 2), (m._to_int, "2.0", 2),
                                    (m._to_int, " 7 ", 7), (m._to_int, -1, -1)]:
            with self.subTest(fn=fn.__name__, value=value):
                self.assertEqual(expected, fn(value, "x"))
        for fn, value, message in [
                (m._to_float, "nan", "x must be a finite number, not nan"),
                (m._to_float, float("inf"), "x must be a finite number, not inf"),
                (m._to_float, "-Infinity", "x must be a finite number, not -Infinity"),
                (m._to_float, "abc", "could not convert string to float: 'abc'"),
                (m._to_int, 2.5, "x must be a whole number, not 2.5"),
                (m._to_int, "nan", "x must be a finite number, not nan"),
                (m._to_float, True, "x must be a number, not true"),
                (m._to_int, False, "x must be a whole number, not false")]:
            with self.subTest(fn=fn.__name__, value=value):
                with self.assertRaises(ValueError) as raised:
                    fn(value, "x")
                self.assertEqual(message, str(raised.exception))
        self.assertEqual(7, m._int_arg({"x": None}, "x", 7))
        self.assertEqual(7, m._int_arg({}, "x", 7))

    def test_numbers_in_display_texts(self):
        number_in = self.module._number_in
        for text, expected in [("9.10 kHz", 9100.0), ("-2.50 dB", -2.5), ("2.00 s", 2000.0),
                               ("250 ms", 250.0), ("Off", None), ("1.5 sec", 1500.0),
                               ("+7 st", 7.0), ("50 %", 50.0), ("-", None), ("C", 0.0),
                               ("25L", -25.0), ("10R", 10.0), ("50 L", -50.0), ("CL", None),
                               ("-inf dB", None), ("1-2", None), ("3 sec left", 3000.0)]:
            with self.subTest(text=text):
                self.assertEqual(expected, number_in(text))

    def test_values_for_the_reply(self):
        m = self.module
        self.assertEqual(["#ff0000", "#123456", "#888888"],
                         [m._colour_hex(0xFF0000), m._colour_hex(0x7F123456), m._colour_hex(None)])
        self.assertEqual([None, True, "x", 1.5, 3, "[]"],
                         [m._plain(v) for v in (None, True, "x", 1.5, _Enum(3), [])])
        self.assertTrue(math.isnan(m._plain(float("nan"))))  # the reply writer refuses it
        self.assertEqual(("name", "boom", "RuntimeError"),
                         (m._error_text(KeyError("name")), m._error_text(ValueError("boom")),
                          m._error_text(RuntimeError())))

    def test_the_port_from_the_environment(self):
        m = self.module
        for text, expected in [(None, (9879, None)), ("9000", (9000, None)), (" 0 ", (0, None))]:
            with self.subTest(text=text):
                self.assertEqual(expected, _with_port(m, text))
        for text in ("abc", "", "70000", "-5"):
            with self.subTest(text=text):
                port, problem = _with_port(m, text)
                self.assertEqual(9879, port)
                self.assertIn("is not a port number; using 9879", problem)


class _Enum(int):
    """Like Live's enumerations: an int with a name."""

    def __repr__(self):
        return "Live.Enum.value"


def _with_port(module, text):
    import os
    saved = os.environ.get("TESSIVA_LIVE_PORT")
    try:
        if text is None:
            os.environ.pop("TESSIVA_LIVE_PORT", None)
        else:
            os.environ["TESSIVA_LIVE_PORT"] = text
        return module._port_from_environment()
    finally:
        if saved is None:
            os.environ.pop("TESSIVA_LIVE_PORT", None)
        else:
            os.environ["TESSIVA_LIVE_PORT"] = saved


if __name__ == "__main__":
    unittest.main()
