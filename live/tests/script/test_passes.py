"""Recorded passes on the fake Live's transport clock, stepped tick by tick:
the automation pass and the bounce from set-up to their end, each way a
pass ends, and what is put back after each."""

import json

from harness import HostTestCase, basic_set, error

FILTER = {"name": "Auto Filter", "class_name": "AutoFilter", "parameters": [
    {"name": "Device On", "value": 1, "curve": "items", "items": ["Off", "On"]},
    {"name": "Frequency", "value": 0.5}]}
PASS_SET = basic_set(
    tempo=120.0,
    loop={"on": True, "start": 32.0, "length": 8.0},
    tracks=[
        {"name": "Bass", "kind": "midi", "arm": True,
         "devices": [{"name": "Operator", "class_name": "Operator", "type": "instrument"},
                     FILTER]},
        {"name": "Keys", "kind": "midi", "arm": True},
        {"name": "Vox", "kind": "audio"},
        {"name": "Bus", "kind": "group"},
    ],
)
BASS, KEYS, VOX = range(3)
LANE = {"device_index": 1, "parameter": "Frequency",
        "points": [{"time": 8, "value": 0.2}, {"time": 16, "value": 0.8}]}
RUNNING = "An automation pass is already recording; wait for it, or stop Live's transport to end it"


def transport(song):
    """What a pass changes and must put back, read from the fake Live."""
    return {"playing": song._is_playing, "record_mode": song._record_mode,
            "loop": song._loop, "brace": (song._loop_start, song._loop_length),
            "punch": (song._punch_in, song._punch_out),
            "automation_arm": song._session_automation_record,
            "arms": [t._arm for t in song._tracks if t._kind in ("midi", "audio")]}


class PassTestCase(HostTestCase):
    FIXTURE = PASS_SET

    def setUp(self):
        HostTestCase.setUp(self)
        self.song = self.host.song
        self.before = self.on_main(lambda: transport(self.song))

    def command(self, kind, params=None):
        """A command through the script's own dispatch, on Live's main thread
        (so that it and the ticks around it run in a known order)."""
        return json.loads(self.surface._process({"type": kind, "params": params or {}}))

    def tick(self, beats=0.0):
        """One display tick, the transport having moved on by beats."""
        self.song._advance(beats)
        self.surface.update_display()

    def play(self, until, beats=0.1):
        """Ticks of beats until the song time reaches until or the pass ends."""
        while self.song._current_song_time < until and not self.surface._pass["done"]:
            self.tick(beats)

    def state(self):
        result = self.command("get_automation_pass")["result"]
        result.pop("track_epoch")
        return result

    def assert_put_back(self, at):
        now = transport(self.song)
        self.assertEqual(dict(self.before, record_mode=False), now)
        self.assertEqual(at, self.song._current_song_time)

    def recorded(self):
        parameter = self.song._tracks[BASS]._devices[1]._parameters[1]
        return self.song._recorded_automation.get(parameter, [])


class AutomationPassTest(PassTestCase):

    def test_records_the_lane_over_its_range_and_puts_everything_back(self):
        def run():
            started = self.command("start_automation_pass", {"track_index": BASS,
                                                             "lanes": [LANE]})["result"]
            during = transport(self.song), self.song._current_song_time
            self.tick()
            self.play(17.0)
            return started, during, self.state()

        started, (during, at), done = self.on_main(run)
        started.pop("track_epoch")
        self.assertEqual({"recording": True, "track": "Bass", "start": 8.0, "end": 16.0,
                          "preroll": 4.0, "seconds": 6.0, "disarmed": ["Bass", "Keys"],
                          "lanes": [{"device": "Auto Filter", "parameter": "Frequency",
                                     "points": 2}]}, started)
        self.assertEqual({"playing": True, "record_mode": True, "loop": False,
                          "brace": (8.0, 8.0), "punch": (True, True), "automation_arm": True,
                          "arms": [False, False, False]}, during)
        self.assertEqual(4.0, at)  # the preroll
        self.assertEqual(("done", "done", ["Bass", "Keys"]),
                         (done["state"], done["ended"], done["restored_arms"]))
        self.assertNotIn("problems", done)
        self.assertGreater(done["lanes"][0]["moves"], 50)
        recorded = self.on_main(self.recorded)
        self.assertTrue(all(8.0 <= t <= 16.0 for t, _ in recorded), recorded)
        middle = [v for t, v in recorded if abs(t - 12.0) < 0.01]
        self.assertAlmostEqual(0.5, middle[0], places=2)  # half a tick ahead of the line
        self.on_main(lambda: self.assert_put_back(8.0))

    def test_preroll_zero_starts_at_the_range(self):
        volume = {"mixer": True, "parameter": "Volume", "db": True,
                  "points": [{"time": 8, "value": -6}, {"time": 16, "value": 0}]}
        def run():
            result = self.command("start_automation_pass", {
                "track_index": BASS, "lanes": [volume], "preroll": 0})["result"]
            return result, self.song._current_song_time, \
                str(self.song._tracks[BASS].mixer_device.volume)

        result, at, shown = self.on_main(run)
        self.assertEqual((0.0, 4.0, "Mixer", "Track Volume"), (
            result["preroll"], result["seconds"], result["lanes"][0]["device"],
            result["lanes"][0]["parameter"]))
        self.assertEqual((8.0, "-6.0 dB"), (at, shown))

    def test_two_points_at_one_time_jump(self):
        lane = dict(LANE, points=[{"time": 8, "value": 0.2}, {"time": 12, "value": 0.2},
                                  {"time": 12, "value": 0.8}, {"time": 16, "value": 0.8}])

        def run():
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [lane]})
            self.play(17.0)
            return self.recorded(), self.state()

        recorded, done = self.on_main(run)
        self.assertEqual([], [v for _, v in recorded if 0.21 < v < 0.79])
        self.assertEqual(1, done["lanes"][0]["moves"])  # set up at 0.2, then one jump to 0.8

    def test_a_step_on_the_last_beat_is_recorded(self):
        # a throw back down at the range's end; ticks of 0.45 beats put the
        # last one inside the range 0.3 beats before it, beyond half a tick
        lane = dict(LANE, points=[{"time": 8, "value": 0.2}, {"time": 15, "value": 0.2},
                                  {"time": 15, "value": 0.8}, {"time": 15.98, "value": 0.8},
                                  {"time": 16, "value": 0.2}])

        def run():
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [lane]})
            self.play(17.0, beats=0.45)
            return self.recorded(), self.state()

        recorded, done = self.on_main(run)
        self.assertEqual("done", done["ended"])
        self.assertTrue(all(8.0 <= t <= 16.0 for t, _ in recorded), recorded)
        self.assertEqual([0.8, 0.2], [round(v, 6) for _, v in recorded])  # up, then back to stay

    def test_a_start_elsewhere_is_corrected_once(self):
        def run(jumps_again):
            self.song._start_elsewhere = 40.0  # Live starts at 40, not at the preroll
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
            self.tick()
            corrected = self.song._current_song_time
            if jumps_again:
                self.song._current_song_time = 40.0
            self.tick()
            going_on = self.state()["at"]  # where the pass went on from
            self.play(17.0)
            return corrected, going_on, self.state()

        corrected, going_on, done = self.on_main(lambda: run(False))
        self.assertEqual((4.0, 4.0, "done"), (corrected, going_on, done["ended"]))
        self.assertGreater(done["lanes"][0]["moves"], 50)
        corrected, going_on, done = self.on_main(lambda: run(True))
        self.assertEqual((4.0, 40.0, "done"), (corrected, going_on, done["ended"]))

    def test_every_way_a_pass_ends(self):
        def stop_at(beat):
            def run():
                self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
                self.play(beat)
                self.song.stop_playing()  # the user stops Live
                self.tick()
            return run

        def never_starts():
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
            self.song.stop_playing()
            self.tick()
            waiting = self.state()["state"]
            self.surface._pass["begun"] -= 4.5  # the pass began 4.5 s ago
            self.tick()
            self.assertEqual("recording", waiting)

        def by_request():
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
            self.play(10.0)
            self.assertEqual("stopped by request",
                             self.command("stop_automation_pass")["result"]["ended"])

        def tick_raises():
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
            self.play(10.0)
            self.song._tracks[BASS]._devices[1]._parameters[1]._delete()  # its device went
            self.tick(0.1)

        cases = [("stopped halfway", stop_at(12.0), "stopped"),
                 ("stopped past the end", stop_at(16.1), "done"),
                 ("never started", never_starts, "Live did not start playing"),
                 ("on request", by_request, "stopped by request"),
                 ("a tick that raises", tick_raises, "failed: Object has been deleted")]
        for label, run, ended in cases:
            with self.subTest(label):
                self.on_main(run)
                done = self.on_main(self.state)
                self.assertEqual(("done", ended), (done["state"], done["ended"]))
                self.assertEqual(["Bass", "Keys"], done["restored_arms"])
                self.on_main(lambda: self.assert_put_back(8.0))
        self.assertTrue(any("automation pass failed: Object has been deleted" in line
                            for line in self.host.log_lines()))

    def test_what_cannot_be_put_back_is_listed_and_the_rest_is(self):
        def run():
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
            self.play(10.0)
            self.song.delete_track(KEYS)  # the user deletes a track the pass disarmed
            self.song.stop_playing()
            self.tick()
            return self.state()

        done = self.on_main(run)
        self.assertEqual((["arm Keys: Object has been deleted"], ["Bass"]),
                         (done["problems"], done["restored_arms"]))
        self.assertEqual(((32.0, 8.0), True, False), self.on_main(lambda: (
            (self.song._loop_start, self.song._loop_length), self.song._loop,
            self.song._is_playing)))

    def test_a_second_pass_is_refused_until_the_first_is_done(self):
        live = self.client()
        steps = self.journal()[1]
        live.result("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
        live.result("get_automation_pass")
        self.assertEqual(steps + 1, self.journal()[1])  # the set-up is one undo step
        during = self.on_main(lambda: transport(self.song))
        self.assertEqual(error(RUNNING), live.request("start_automation_pass",
                                                      {"track_index": BASS, "lanes": [LANE]}))
        self.assertEqual(error("A recorded pass is already running; wait for it, or stop "
                               "Live's transport to end it"),
                         live.request("start_bounce", {"track_index": BASS}))
        self.assertEqual(during, self.on_main(lambda: transport(self.song)))
        self.assertEqual(4, self.on_main(lambda: len(self.song._tracks)))
        self.assertEqual("stopped by request", live.result("stop_automation_pass")["ended"])
        self.assertTrue(live.result("start_automation_pass", {
            "track_index": BASS, "lanes": [LANE]})["recording"])

    def test_disconnect_mid_pass_puts_everything_back(self):
        def run():
            self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
            self.play(12.0)
            surface = self.surface
            self.host.unload_script()
            return surface._pass["ended"], surface._pass["restored_arms"]

        self.assertEqual(("Live closed the script", ["Bass", "Keys"]), self.on_main(run))
        self.on_main(lambda: self.assert_put_back(8.0))

    def test_refusals_change_nothing(self):
        live = self.client()
        cases = [
            ({"track_index": BASS}, "No lanes to record"),
            ({"track_index": BASS, "lanes": [dict(LANE, points=[])]},
             "Lane Frequency has no points"),
            ({"track_index": BASS, "lanes": [LANE], "start": 8, "end": 8.2},
             "The range is too short (start 8.00, end 8.20 beats)"),
            ({"track_index": BASS, "lanes": [dict(LANE, parameter="Cutoff")]},
             "Parameter not found: Cutoff"),
        ]
        for params, message in cases:
            with self.subTest(message):
                self.assertEqual(error(message), live.request("start_automation_pass", params))
                self.assertEqual(self.before, self.on_main(lambda: transport(self.song)))
        self.assertEqual({"state": "none"}, self.on_main(self.state))

    def test_a_failing_set_up_puts_back_what_it_changed(self):
        def run():
            self.song._record_mode = True
            self.song._punch_in = True
            self.before = transport(self.song)
            self.song._tracks[BASS]._devices[1]._parameters[1]._refusal = "Parameter is locked"
            reply = self.command("start_automation_pass", {"track_index": BASS, "lanes": [LANE]})
            return reply, transport(self.song)

        reply, after = self.on_main(run)
        self.assertEqual(error("Parameter is locked"), reply)
        self.assertEqual(self.before, after)
        self.assertEqual({"state": "none"}, self.on_main(self.state))


class BounceTest(PassTestCase):

    def test_bounces_a_track_onto_a_new_one(self):
        def run():
            started = self.command("start_bounce", {"track_index": BASS})["result"]
            new = self.song._tracks[-1]
            routed = (new._name, new.input_routing_type.display_name,
                      new.input_routing_channel.display_name, new.current_monitoring_state,
                      transport(self.song)["arms"])
            self.play(16.5, 0.25)
            return started, routed, self.state()

        started, routed, done = self.on_main(run)
        self.assertEqual({"track_index": 4, "track": "Bass bounce", "from": "Bass",
                          "channel": "Post Mixer"}, started["bounce"])
        self.assertEqual((0.0, 16.0, [], ["Bass", "Keys"]), (
            started["start"], started["end"], started["lanes"], started["disarmed"]))
        self.assertEqual(("Bass bounce", "Bass", "Post Mixer", 2, [False, False, False, True]),
                         routed)
        self.assertEqual({"track": "Bass bounce", "clips": [
            {"name": "Bass bounce", "start": 0.0, "end": 16.0, "length": 16.0, "is_midi": False,
             "colour": "#888888"}]}, done["recorded"])
        self.assertEqual([True, True, False, False], self.on_main(
            lambda: [t._arm for t in self.song._tracks if t._kind != "group"]))

    def test_bounces_the_mix(self):
        started = self.client().result("start_bounce", {"mix": True, "start": 4, "end": 8})
        self.assertEqual({"track_index": 4, "track": "Mix bounce", "from": "Resampling",
                          "channel": "Resampling"}, started["bounce"])

    def test_a_refused_bounce_leaves_no_track(self):
        live = self.client()
        # (refused before a track is made, or after: then it is deleted again)
        cases = [
            ({"track_index": BASS, "start": 4, "end": 4.2},
             "The range is too short (start 4.00, end 4.20 beats)", True),
            ({"track_index": KEYS},  # no instrument: nothing to hear
             "The new track cannot take Keys as its input (options: Ext. In, Resampling, "
             "Bass, Vox, Bus, No Input)", False),
            ({"track_index": 9}, "Track 9 does not exist", True),
        ]
        for params, message, before_track in cases:
            with self.subTest(message):
                created = self.on_main(lambda: self.song._created)
                self.assertEqual(error(message), live.request("start_bounce", params))
                self.assertEqual(["Bass", "Keys", "Vox", "Bus"],
                                 self.on_main(lambda: [t._name for t in self.song._tracks]))
                self.assertEqual(self.before, self.on_main(lambda: transport(self.song)))
                self.assertEqual(before_track, created == self.on_main(lambda: self.song._created))


if __name__ == "__main__":
    import unittest
    unittest.main()
