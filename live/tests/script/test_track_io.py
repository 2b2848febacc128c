"""Track input and output: the routing options Live offers (drawn from the
set's tracks, so two tracks of one name give two options of that name),
the type always set before its channel, monitoring and arm."""

import unittest

from harness import CommandTestCase, basic_set

SET = basic_set(
    tracks=[
        {"name": "Synth"},
        {"name": "Bass"},
        {"name": "Bass"},
        {"name": "Vox", "kind": "audio"},
        {"name": "Bus", "kind": "group"},
    ],
    returns=[{"name": "A-Reverb"}],
)
SYNTH, BASS, BASS_TWO, VOX, BUS = range(5)


class TrackIoTest(CommandTestCase):
    FIXTURE = SET

    def test_get_track_io(self):
        io = self.result("get_track_io", track_index=VOX)
        self.assertEqual(["track", "input", "output", "armed", "monitoring"], list(io))
        self.assertEqual({"type": "Ext. In", "channel": "1",
                          "types": ["Ext. In", "Resampling", "Synth", "Bass", "Bass", "Bus",
                                    "No Input"],
                          "channels": ["1", "2", "1/2"]}, io["input"])
        self.assertEqual(("Master", False, "auto"),
                         (io["output"]["type"], io["armed"], io["monitoring"]))
        # a return has no input and cannot be armed: empty texts, no arm keys
        io = self.result("get_track_io", return_index=0)
        self.assertEqual({"type": "", "channel": "", "types": [], "channels": []}, io["input"])
        self.assertEqual(["track", "input", "output"], list(io))

    def test_type_before_channel(self):
        # the channel named is one of the new type's: set after the type, it holds
        io = self.writes("set_track_io", track_index=VOX, input_channel="post fx", input="SYNTH",
                         output="bus", monitoring="In", arm=True)
        self.assertEqual(("Synth", "Post FX"), (io["input"]["type"], io["input"]["channel"]))
        self.assertEqual(("Bus", "Track In", True, "in"),
                         (io["output"]["type"], io["output"]["channel"], io["armed"],
                          io["monitoring"]))
        # a new type resets the channel, as Live does
        io = self.result("set_track_io", track_index=VOX, input="Ext. In")
        self.assertEqual(("Ext. In", "1"), (io["input"]["type"], io["input"]["channel"]))
        self.assertEqual("off", self.result("set_track_io", track_index=VOX,
                                            monitoring="OFF")["monitoring"])

    def test_refusals(self):
        for params, message in [
            ({"track_index": SYNTH, "input": "Bass"},
             "Synth has 2 input type options called Bass; rename the tracks so the name is one "
             "(options: All Ins, Computer Keyboard, Bass, Bass, No Input)"),
            ({"track_index": SYNTH, "output": "Main"},
             "Synth has no output type called Main (options: Master, Bus, Sends Only)"),
            ({"track_index": SYNTH, "monitoring": "sometimes"}, "sometimes"),
            ({"return_index": 0, "arm": True}, "A-Reverb cannot be armed"),
            ({"track_index": BUS, "arm": False}, "Bus cannot be armed"),
        ]:
            self.refused("set_track_io", message, **params)

    def test_a_wrong_channel_puts_the_type_back(self):
        before = self.result("get_track_io", track_index=VOX)
        reply = self.live.request("set_track_io", {"track_index": VOX, "input": "Synth",
                                                   "input_channel": "Ch. 1"})
        self.assertEqual({"status": "error", "message": "Vox has no input channel called Ch. 1 "
                          "(options: Pre FX, Post FX, Post Mixer)"}, reply)
        self.assertEqual(before, self.result("get_track_io", track_index=VOX))


if __name__ == "__main__":
    unittest.main()
