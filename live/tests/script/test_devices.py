"""The device, parameter and rack commands against devices as Live builds
them: loading from the browser, parameters by value and by display, racks,
drum pads, plug-in presets and Simpler; their refusals change nothing and
each write is one undo step."""

import os
import tempfile
import unittest

from harness import CommandTestCase, basic_set
from Live.CompressorDevice import RoutingOption
from Live.DeviceParameter import DeviceParameter

SET = basic_set(
    tracks=[
        {"name": "Drums", "devices": [{"preset": "Drum Rack"}]},
        {"name": "Bass", "devices": [{"preset": "Operator"}, {"preset": "Compressor"},
                                     {"preset": "EQ Eight"}]},
        {"name": "Pads", "devices": [{"preset": "Nebula Synth"}, {"preset": "Audio Effect Rack"}]},
        {"name": "Chops", "devices": [{"preset": "Simpler"},
                                      {"name": "Bare", "parameters": [{"name": "Amount"}]}]},
        {"name": "Bus", "kind": "group", "folded": True},
        {"name": "Hidden", "kind": "audio", "group": "Bus",
         "devices": [{"preset": "Utility"}, {"preset": "Auto Filter"}]},
    ],
    returns=[{"name": "A-Reverb"}, {"name": "B-Delay"}],
)
DRUMS, BASS, PADS, CHOPS, BUS, HIDDEN = range(6)
RACK_CRUSH_UTILITY = {"track_index": PADS, "device_index": 1, "chain_path": [[1, 0]]}


def names(result):
    return [d["name"] for d in result["devices"]]


class DeviceTestCase(CommandTestCase):
    FIXTURE = SET

    def device(self, track, index):
        return self.host.song._tracks[track]._devices[index]


class LoadDeviceTest(DeviceTestCase):

    def test_where_a_loaded_device_lands(self):
        cases = [
            ({"track_index": BASS, "name": "Utility", "before_device_index": 1}, 1,
             ["Operator", "Utility", "Compressor", "EQ Eight"]),
            ({"track_index": BASS, "name": "Utility", "before_device_index": 0}, 3,
             ["Operator", "Compressor", "EQ Eight", "Utility"]),
            # a second EQ Eight: the new one's index, told by Live's device keys
            ({"track_index": BASS, "name": "EQ Eight", "before_device_index": 1}, 1,
             ["Operator", "EQ Eight", "Compressor", "EQ Eight"]),
            ({"track_index": BASS, "name": "Glue Bus"}, 3,  # a preset inside its device
             ["Operator", "Compressor", "EQ Eight", "Compressor"]),
            ({"track_index": CHOPS, "name": "Deep Verb"}, 2, ["Simpler", "Bare", "Utility"]),
        ]
        for params, index, chain in cases:
            with self.subTest(params=params):
                result = self.writes("load_device", **params)
                self.assertEqual((index, chain), (result["device_index"], names(result)))
                self.on_main(lambda: self.host.song.undo())

    def test_a_track_in_a_folded_group_is_unfolded_for_the_load_and_folded_again(self):
        result = self.writes("load_device", track_index=HIDDEN, name="EQ Eight")
        self.assertEqual((2, ["Utility", "Auto Filter", "EQ Eight"]),
                         (result["device_index"], names(result)))
        self.assertTrue(self.host.song._tracks[BUS]._fold_state)

    def test_refusals(self):
        for name in ("Buried Verb", "Reverb Lab", "eq eight"):  # too deep, a folder, not exact
            with self.subTest(name=name):
                self.refused("load_device", "Live's browser has no audio effect called %s" % name,
                             track_index=BASS, name=name)

    def test_without_device_keys_the_name_tells_where_it_landed(self):
        self.on_main(lambda: setattr(__import__("Live")._runtime.settings, "pointers", False))
        result = self.result("load_device", track_index=BASS, name="EQ Eight", before_device_index=1)
        self.assertEqual(1, result["device_index"])
        result = self.result("load_device", track_index=BASS, name="Utility", before_device_index=0)
        self.assertEqual(4, result["device_index"])


class ParameterTest(DeviceTestCase):
    EQ = {"track_index": BASS, "device_index": 2}
    COMPRESSOR = {"track_index": BASS, "device_index": 1}

    def test_the_parameter_records(self):
        parameters = self.result("get_device_parameters", **self.EQ)["parameters"]
        self.assertEqual(83, len(parameters))  # eight bands for each of the two channels
        self.assertEqual(["index", "name", "value", "min", "max", "quantized", "enabled", "display",
                          "items"], list(parameters[2]))
        self.assertEqual(["Low Cut 48", "Low Cut 12", "Low Shelf", "Bell", "Notch", "High Shelf",
                          "High Cut 12", "High Cut 48"], parameters[2]["items"])
        self.assertEqual("Bell", parameters[2]["display"])
        self.assertNotIn("items", parameters[3])
        displays = self.result("get_parameter_display", parameter=3, values=[0, 0.5, 1, 7], **self.EQ)
        self.assertEqual({"parameter": "1 Frequency A", "min": 0.0, "max": 1.0,
                          "display": ["10.0 Hz", "469 Hz", "22.00 kHz", "22.00 kHz"]}, displays)

    def test_setting_by_value_and_by_display(self):
        cases = [
            (dict(self.EQ, parameter="1 Frequency A", target_display="1.2 kHz"), "1.20 kHz"),
            (dict(self.EQ, parameter=3, target_display=1500), "1.50 kHz"),
            (dict(self.EQ, parameter=3, target_display="30 kHz"), "22.00 kHz"),  # the top end
            (dict(self.EQ, parameter=3, target_display="1 Hz"), "10.0 Hz"),  # the bottom end
            (dict(self.COMPRESSOR, parameter="Release", target_display="250 ms"), "250.0 ms"),
            (dict(self.COMPRESSOR, parameter="Release", target_display="1000 ms"), "1000.0 ms"),
            (dict(self.EQ, parameter=2, value=2.5), "Low Shelf"),  # a half to the even step
            (dict(self.EQ, parameter=2, value=3.5), "Notch"),
            (dict(self.EQ, parameter=2, value=99, target_display="1 kHz"), "High Cut 48"),
            (dict(self.EQ, parameter="1 Gain A", value=40), "15.00 dB"),
        ]
        for params, display in cases:
            with self.subTest(params=params):
                result = self.writes("set_device_parameter", **params)
                self.assertEqual(display, result["display"])
                self.assertEqual(["track", "device", "parameter", "value", "display"], list(result))

    def test_refusals(self):
        lagging = {"track_index": BASS, "device_index": 2}
        self.on_main(lambda: setattr(self.device(BASS, 2)._parameters[4], "_curve", "lagging"))
        self.on_main(lambda: setattr(self.device(BASS, 2)._parameters[5], "_is_enabled", False))
        cases = [
            (dict(lagging, parameter=4, target_display="1 dB"),
             "DISPLAY_LAGS: 1 Gain A shows the same text for every value until it is set"),
            (dict(self.EQ, parameter=5), "Parameter is disabled: 1 Resonance A"),
            (dict(self.EQ, parameter=3, target_display="loud"), "target_display 'loud' has no number in it"),
            (dict(self.EQ, parameter=3), "Give value or target_display for 1 Frequency A"),
            (dict(self.EQ, parameter=True, value=1), "parameter must be an index or a name, not true"),
            (dict(self.EQ, parameter=False, value=1), "parameter must be an index or a name, not false"),
            (dict(self.EQ, parameter="3", value=1), "Parameter not found: 3"),
            (dict(self.EQ, parameter=99, value=1), "Parameter 99 does not exist"),
        ]
        for params, message in cases:
            with self.subTest(params=params):
                self.refused("set_device_parameter", message, **params)

    def test_a_decibel_display_that_cannot_be_read_sets_nothing(self):
        def unreadable():
            pad = self.device(DRUMS, 0)._drum_pads[36]._chains[0]
            pad._mixer_device._volume._curve = "linear"
            pad._mixer_device._volume._unit = "units"
        self.on_main(unreadable)
        self.refused("set_drum_pad", "Chain Volume shows no decibels to aim at; give value instead",
                     track_index=DRUMS, note=36, volume_db=-6)

    def test_enabling_a_device(self):
        result = self.writes("set_device_enabled", enabled="false", **self.EQ)
        self.assertEqual({"track": "Bass", "device": "EQ Eight", "enabled": False, "changed": True},
                         result)
        self.assertEqual(0.0, self.device(BASS, 2)._parameters[0]._value)
        result = self.result("set_device_enabled", track_index=CHOPS, device_index=1)
        self.assertEqual({"track": "Chops", "device": "Bare", "enabled": True, "changed": False},
                         result)


class DeviceChainTest(DeviceTestCase):

    def test_delete_and_duplicate_follow_the_chain_path(self):
        result = self.writes("delete_device", **RACK_CRUSH_UTILITY)
        self.assertEqual(("Utility", []), (result["deleted"], names(result)))
        self.assertEqual(["Nebula Synth", "Audio Effect Rack"],
                         [d._name for d in self.host.song._tracks[PADS]._devices])
        result = self.writes("delete_device", track_index=BASS, device_index=1)
        self.assertEqual(("Compressor", ["Operator", "EQ Eight"]), (result["deleted"], names(result)))

    def test_duplicating_needs_a_live_that_offers_it(self):
        message = "This version of Live cannot duplicate devices from a script"
        self.refused("duplicate_device", message, track_index=BASS, device_index=1)
        self.refused("duplicate_device", message, **RACK_CRUSH_UTILITY)
        self.on_main(lambda: setattr(__import__("Live")._runtime.settings, "version", (12, 3, 0)))
        result = self.writes("duplicate_device", **RACK_CRUSH_UTILITY)
        self.assertEqual(["Utility", "Utility"], names(result))
        result = self.writes("duplicate_device", track_index=BASS, device_index=1)
        self.assertEqual(["Operator", "Compressor", "Compressor", "EQ Eight"], names(result))

    def test_moving_a_device(self):
        result = self.writes("move_device", track_index=BASS, device_index=2, to_track_index=CHOPS,
                             to_index=0)
        self.assertEqual(("Chops", ["EQ Eight", "Simpler", "Bare"]), (result["track"], names(result)))
        result = self.writes("move_device", track_index=BASS, device_index=0)  # to its own end
        self.assertEqual(["Compressor", "Operator"], names(result))
        result = self.writes("move_device", to_track_index=BASS, **RACK_CRUSH_UTILITY)
        self.assertEqual(["Compressor", "Operator", "Utility"], names(result))

    def test_the_sidechain(self):
        compressor = {"track_index": BASS, "device_index": 1}
        result = self.writes("device_sidechain", input="2-bass", input_channel="pre fx", **compressor)
        self.assertEqual(["track", "device", "input", "input_channel", "inputs", "channels"], list(result))
        self.assertEqual(("2-Bass", "Pre FX"), (result["input"], result["input_channel"]))
        self.refused("device_sidechain", "Compressor has no sidechain type called 9-Lead (options: "
                     "No Input, 1-Kick, 2-Bass, 3-Keys)", input="9-Lead", **compressor)
        self.refused("device_sidechain", "EQ Eight on Bass has no sidechain a script can route "
                     "(Live's Compressor, Gate, Glue Compressor and Auto Filter do; a plug-in's is "
                     "set in Live)", track_index=BASS, device_index=2)
        self.on_main(lambda: self.device(BASS, 1)._types.append(RoutingOption("2-Bass")))
        self.refused("device_sidechain", "Compressor has 2 sidechain type options called 2-bass; "
                     "rename the tracks so the name is one (options: No Input, 1-Kick, 2-Bass, "
                     "3-Keys, 2-Bass)", input="2-bass", **compressor)


class RackTest(DeviceTestCase):
    RACK = {"track_index": PADS, "device_index": 1}

    def test_the_rack_record(self):
        rack = self.result("get_rack", **self.RACK)
        self.assertEqual(["track", "rack", "chains", "macros", "variations"], list(rack))
        self.assertEqual(["Dry", "Crush"], [c["name"] for c in rack["chains"]])
        self.assertEqual(["Utility"], names(rack["chains"][1]))
        self.assertEqual(["Macro %d" % i for i in range(1, 9)], [m["name"] for m in rack["macros"]])
        self.assertEqual({"count": 2, "selected": 0, "macros_mapped": False}, rack["variations"])
        result = self.writes("set_chain", chain_index=1, mute=True, **self.RACK)
        self.assertEqual({"track": "Pads", "chain": "Crush", "muted": True, "soloed": False}, result)

    def test_rack_actions(self):
        cases = [
            ({"action": "store_variation"}, lambda r: r["variations"]["count"], 3),
            ({"action": "recall_variation", "variation_index": 1},
             lambda r: r["variations"]["selected"], 1),
            ({"action": "delete_variation", "variation_index": 0},
             lambda r: r["variations"]["count"], 1),
            ({"action": "add_macro"}, lambda r: len(r["macros"]), 9),
            ({"action": "remove_macro"}, lambda r: len(r["macros"]), 7),
            ({"action": "randomize_macros"}, lambda r: r["macros"][0]["value"], 11.0),
        ]
        for params, read, expected in cases:
            with self.subTest(params=params):
                self.assertEqual(expected, read(self.writes("rack_action", **dict(self.RACK, **params))))
                self.on_main(lambda: self.host.song.undo())
        self.refused("rack_action", "action is one of store_variation, recall_variation, "
                     "recall_last_variation, delete_variation, randomize_macros, add_macro, "
                     "remove_macro, insert_chain, copy_pad", action="__class__", **self.RACK)
        self.refused("rack_action", "Adding chains needs Live 12.3", action="insert_chain", **self.RACK)
        self.refused("rack_action", "Audio Effect Rack is not a Drum Rack with pads",
                     action="copy_pad", from_note=36, to_note=37, **self.RACK)
        self.refused("rack_action", "EQ Eight is not a rack", action="add_macro",
                     track_index=BASS, device_index=2)

    def test_chains_and_pads_on_a_newer_live(self):
        self.on_main(lambda: setattr(__import__("Live")._runtime.settings, "version", (12, 3, 0)))
        rack = self.writes("rack_action", action="insert_chain", chain_index=1, **self.RACK)
        self.assertEqual(["Dry", "Chain", "Crush"], [c["name"] for c in rack["chains"]])
        self.writes("rack_action", action="copy_pad", from_note=36, to_note=37,
                    track_index=DRUMS, device_index=0)
        pads = self.result("get_drum_pads", track_index=DRUMS)["pads"]
        self.assertEqual({"note": 37, "name": "808 Kick"}, pads[1])


class PresetAndSimplerTest(DeviceTestCase):
    SIMPLER = {"track_index": CHOPS, "device_index": 0}

    def test_plugin_presets(self):
        result = self.writes("plugin_presets", preset_index=210, track_index=PADS)
        self.assertEqual((210, 200, 250, "Preset 001"),
                         (result["selected"], len(result["presets"]), result["total"],
                          result["presets"][0]))
        self.refused("plugin_presets", "EQ Eight exposes no presets to Live (only VST and AU "
                     "plug-ins do)", track_index=BASS, device_index=2)

    def test_simpler_settings_and_actions(self):
        result = self.writes("simpler", playback_mode=1, voices=4, retrigger="true", action="warp_as",
                             beats=8, **self.SIMPLER)
        self.assertEqual(["track", "device", "playback_mode", "voices", "retrigger",
                          "slicing_playback_mode", "pad_slicing", "multi_sample_mode", "sample",
                          "playback_beats"], list(result))
        self.assertEqual((1, 4, True, True), (result["playback_mode"], result["voices"],
                                              result["retrigger"], result["sample"]["warping"]))
        self.assertEqual("/samples/Vox_Chop.wav", result["sample"]["file_path"])
        self.refused("simpler", "action is one of crop, reverse, warp_as, warp_double, warp_half, "
                     "replace_sample", action="__init__", **self.SIMPLER)
        self.refused("simpler", "Operator is not a Simpler", track_index=BASS)

    def test_a_sample_path_reaches_live_only_as_an_existing_file(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(lambda: __import__("shutil").rmtree(folder))
        link = os.path.join(folder, "link")
        os.symlink(folder, link)
        wav = os.path.join(folder, "hit.wav")
        open(wav, "wb").close()
        for path, message in [
            ("hit.wav", "file_path must be an absolute path, not hit.wav"),
            (folder, "file_path is not an existing file: %s" % folder),
            (os.path.join(folder, "gone.wav"), "file_path is not an existing file: %s"
             % os.path.join(folder, "gone.wav")),
            (link, "file_path is not an existing file: %s" % link),
            (None, "file_path must be the path of a file"),
        ]:
            with self.subTest(path=path):
                self.refused("simpler", message, action="replace_sample", file_path=path,
                             **self.SIMPLER)
        # a real file passes the check; no Live can replace a Simpler's sample from a script
        reply = self.live.request("simpler", dict(self.SIMPLER, action="replace_sample", file_path=wav))
        self.assertEqual("error", reply["status"])
        self.assertIn("replace_sample", reply["message"])


class DrumPadTest(DeviceTestCase):
    DRUM_RACK = {"track_index": DRUMS, "device_index": 0}

    def test_the_pads_of_a_kit(self):
        pads = self.result("get_drum_pads", **self.DRUM_RACK)["pads"]
        self.assertEqual([(36, "808 Kick"), (38, "Snare Tight"), (42, "HH Closed"), (46, "HH Open"),
                          (49, "Crash")], [(p["note"], p["name"]) for p in pads])
        detail = self.result("get_drum_pads", detail=True, **self.DRUM_RACK)["pads"][0]
        self.assertEqual({"chain": "808 Kick", "out_note": 60, "choke_group": 0, "volume_db": 0.0,
                          "pan": 0.0, "sends_db": [-70.0, -70.0]}, detail["chains"][0])
        self.refused("get_drum_pads", "EQ Eight is not a Drum Rack", track_index=BASS, device_index=2)

    def test_setting_a_pad(self):
        result = self.writes("set_drum_pad", pad_name="hh open", mute=True, choke_group=1,
                             volume_db=-6, pan=-3, sends_db=[None, -12, 0], out_note=61,
                             **self.DRUM_RACK)
        self.assertEqual({"track": "Drums", "pad": "HH Open", "note": 46, "muted": True,
                          "changed": ["choke_group", "out_note", "volume", "pan", "send 1"],
                          "chain": "HH Open", "out_note": 61, "choke_group": 1, "volume_db": -6.0,
                          "pan": -1.0, "sends_db": [-70.0, -12.0]}, result)

    def test_pad_refusals_change_nothing(self):
        for params, message in [
            ({"note": 37}, None),  # an empty pad by note: found, nothing to change
            ({"pad_name": "Empty"}, "No pad Empty in Drum Rack"),
            ({"pad_name": "Conga"}, "No pad Conga in Drum Rack"),
            ({"note": 36, "chain_index": 1}, "Pad 808 Kick has no chain 1"),
            ({"note": 36, "in_note": 40}, "This Live does not open a pad's in_note to scripts"),
            ({"note": 36, "choke_group": 17, "mute": True}, "choke_group is 0 (none) or 1 to 16"),
        ]:
            with self.subTest(params=params):
                if message is None:
                    self.assertEqual([], self.result("set_drum_pad", **dict(self.DRUM_RACK, **params))["changed"])
                else:
                    self.refused("set_drum_pad", message, **dict(self.DRUM_RACK, **params))
        self.on_main(lambda: setattr(__import__("Live")._runtime.settings, "version", (12, 3, 0)))
        result = self.writes("set_drum_pad", note=36, in_note=40, **self.DRUM_RACK)
        self.assertEqual((["in_note"], 40), (result["changed"], result["in_note"]))


class ReadsAreNotUndoStepsTest(DeviceTestCase):

    def test_the_three_reads_leave_no_undo_step(self):
        _, steps = self.journal()
        self.result("get_device_parameters", track_index=BASS, device_index=2)
        self.result("get_parameter_display", track_index=BASS, device_index=2, values=[0.5])
        self.result("get_drum_pads", track_index=DRUMS)
        self.assertEqual(steps, self.journal()[1])


if __name__ == "__main__":
    unittest.main()
