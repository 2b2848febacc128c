"""The view, selection and locator commands: what the user sees read back,
selection done in its order, zoom and scroll bounded, and locators made where
Live only toggles a cue at the play position (snapped to the beat)."""

import unittest

from harness import CommandTestCase, basic_set
import Live  # noqa: E402 (the fake, on the path harness gives)

SET = basic_set(
    scenes=[{"name": "Intro"}, {"name": "Drop"}, {}],
    tracks=[
        {"name": "Keys", "devices": [{"preset": "Audio Effect Rack"}, {"preset": "EQ Eight"}],
         "clips": [{"slot": 1, "name": "Chords"}],
         "arrangement_clips": [{"start": 0.0, "length": 32.0, "name": "Intro Keys"},
                               {"start": 32.0, "length": 8.0, "name": "Fill"}]},
        {"name": "Drums", "kind": "audio"},
    ],
    returns=[{"name": "A-Reverb"}],
)
KEYS, DRUMS = range(2)  # the arrangement ends at 40; Live's song length at 56


def app_view():
    return Live.Application.get_application().view


class ViewTest(CommandTestCase):
    FIXTURE = SET

    def view_state(self):
        return self.on_main(lambda: (list(app_view()._shown), list(app_view()._moves),
                                     app_view()._focused))

    def test_show_view(self):
        self.assertEqual({"view": "arrangement"}, self.result("show_view"))
        self.assertEqual({"view": "devices"}, self.result("show_view", view="Devices"))
        self.assertEqual(["Arranger", "Detail/DeviceChain"], self.view_state()[0])
        # a name outside the table never reaches Live
        self.refused("show_view", "view is one of arrangement, browser, clip, devices, session",
                     view="Arranger")
        self.assertEqual(2, len(self.view_state()[0]))

    def test_get_selection(self):
        selection = self.result("get_selection")
        self.assertEqual(["view", "selected_track", "selected_scene", "highlighted_slot", "loop",
                          "song_time", "detail_clip", "signature_numerator",
                          "signature_denominator"], list(selection))
        self.assertEqual(("session", -2, -1, {"track": -2, "scene": -1}, None),
                         (selection["view"], selection["selected_track"],
                          selection["selected_scene"], selection["highlighted_slot"],
                          selection["detail_clip"]))
        self.result("select", track_index=KEYS, clip_index=1)
        self.result("show_view", view="arrangement")
        selection = self.result("get_selection")
        self.assertEqual(("arrangement", KEYS, 1), (selection["view"], selection["selected_track"],
                                                    selection["selected_scene"]))
        self.assertEqual({"track": KEYS, "scene": 1, "has_clip": True},
                         selection["highlighted_slot"])
        self.assertEqual({"name": "Chords", "length": 4.0, "is_arrangement": False,
                          "start_time": 0.0, "is_midi": True, "track_index": KEYS,
                          "clip_index": 1}, selection["detail_clip"])
        self.result("select", track_index=KEYS, start=32)
        self.assertEqual({"name": "Fill", "length": 8.0, "is_arrangement": True,
                          "start_time": 32.0, "is_midi": True, "track_index": KEYS},
                         self.result("get_selection")["detail_clip"])
        for params, expected in (({"return_index": 0}, -2), ({"track_index": -1}, -1)):
            self.result("select", **params)
            self.assertEqual(expected, self.result("get_selection")["selected_track"])

    def test_select_in_order(self):
        answer = self.result("select", track_index=KEYS, scene_index=2, clip_index=1, start=0,
                             device_index=0, collapsed=True, show_chains=True, chain_index=1,
                             follow=True, zoom={"steps": 2}, scroll={"direction": "left"},
                             focus="browser")
        self.assertEqual([("track", "Keys"), ("scene", 2), ("clip", "Intro Keys"),
                          ("device", "Audio Effect Rack"), ("collapsed", True),
                          ("show_chains", True), ("chain", "Crush"), ("follow", True),
                          ("zoom", "in x2 on Arranger"), ("scroll", "left x1 on Arranger"),
                          ("focused", "Browser")], list(answer.items()))
        # the session clip first, then the arrangement clip: Arranger before its detail view
        self.assertEqual(["Detail/Clip", "Arranger", "Detail/Clip", "Detail/DeviceChain",
                          "Browser"], self.view_state()[0])
        up, left = 0, 2
        self.assertEqual([("zoom", up, "Arranger", False)] * 2 + [("scroll", left, "Arranger", False)],
                         self.view_state()[1])
        song = self.host.song
        self.on_main(lambda: self.assertEqual(
            ("Intro Keys", "Audio Effect Rack", "Crush"),
            (song._view._detail_clip._name, song._tracks[KEYS]._view._selected_device._name,
             song._tracks[KEYS]._devices[0]._view._selected_chain._name)))

    def test_zoom_and_scroll_at_most_forty(self):
        self.assertEqual({"zoom": "out x99 on Arranger"},
                         self.result("select", zoom={"direction": "out", "steps": 99}))
        self.assertEqual({"scroll": "down x3 on Session"},
                         self.result("select", view="session", scroll={"direction": "DOWN",
                                                                      "steps": 3, "wide": True}))
        moves = self.view_state()[1]
        self.assertEqual([("zoom", 1, "Arranger", False)] * 40 + [("scroll", 1, "Session", True)] * 3,
                         moves)

    def test_refusals_move_nothing(self):
        directions = "down, in, left, out, right, up"
        for params, message in [
            ({}, "Nothing to select: give track_index (with clip_index, start or device_index), "
                 "scene_index, zoom, scroll, focus or follow"),
            ({"clip_index": 0}, "Nothing to select: give track_index (with clip_index, start or "
                                "device_index), scene_index, zoom, scroll, focus or follow"),
            ({"track_index": KEYS, "scene_index": 3}, "Scene 3 does not exist"),
            ({"track_index": KEYS, "scene_index": -1}, "Scene -1 does not exist"),
            ({"track_index": KEYS, "scene_index": True}, "scene_index must be an index, not true"),
            ({"track_index": KEYS, "clip_index": 3}, "Slot 3 does not exist on Keys"),
            ({"track_index": KEYS, "clip_index": -1}, "Slot -1 does not exist on Keys"),
            ({"track_index": KEYS, "start": 4}, "No clip starts at 4.0 on Keys"),
            ({"track_index": KEYS, "device_index": 0, "chain_index": 2},
             "Audio Effect Rack has no chain 2"),
            ({"track_index": KEYS, "zoom": {"direction": "sideways"}},
             "zoom direction is one of %s" % directions),
            ({"track_index": KEYS, "scroll": {"direction": "__class__"}},
             "scroll direction is one of %s" % directions),
            ({"track_index": KEYS, "focus": "Detail"},
             "focus is one of arrangement, browser, clip, devices, session"),
        ]:
            self.refused("select", message, **params)
        song = self.host.song
        self.assertEqual((None, None), self.on_main(lambda: (song._view._selected_track,
                                                             song._view._selected_scene)))
        self.assertEqual(([], []), self.view_state()[:2])


class LocatorTest(CommandTestCase):
    FIXTURE = SET

    def locators(self):
        return self.result("get_locators")["locators"]

    def test_create_where_live_snaps(self):
        self.on_main(lambda: setattr(self.host.song, "_current_song_time", 5.5))
        made = self.writes("create_locator", time=17.3, name="Drop")
        self.assertEqual({"name": "Drop", "time": 17.0}, made)
        self.assertEqual(5.5, self.on_main(lambda: self.host.song._current_song_time))
        # an existing locator is used as it is, and renamed
        self.assertEqual({"name": "Chorus", "time": 17.0},
                         self.writes("create_locator", time=17.0005, name="Chorus"))
        self.result("create_locator", time=8)
        self.assertEqual([{"name": "", "time": 8.0}, {"name": "Chorus", "time": 17.0}],
                         self.locators())

    def test_create_refusals(self):
        self.refused("create_locator", "Beat 60 is past the end of the arrangement (56); Live only "
                     "places locators within it. Put a clip there first.", time=60)
        self.writes("create_locator", time=12)
        # Live snaps 12.4 onto the cue at 12 and makes none: that one is the locator
        changes = lambda: ([e for e in self.journal()[0] if e[0] == "change"], self.journal()[1])
        before = changes()
        self.assertEqual({"name": "", "time": 12.0}, self.result("create_locator", time=12.4))
        self.assertEqual(before, changes())
        # the play position stops at 0: a cue asked before it would land there
        self.on_main(lambda: setattr(self.host.song, "_current_song_time", 5.0))
        for time in (-2, -0.0001):
            self.refused("create_locator", "Beat %g lies before the start of the arrangement; a "
                         "locator needs a time of 0 or more" % time, time=time)
        self.assertEqual([{"name": "", "time": 12.0}], self.locators())
        self.assertEqual(5.0, self.on_main(lambda: self.host.song._current_song_time))

    def test_jump_and_delete(self):
        self.result("create_locator", time=4, name="Verse")
        self.result("create_locator", time=16, name="Drop")
        self.assertEqual({"name": "Drop", "time": 16.0}, self.result("jump_to_locator", name="DROP"))
        self.assertEqual(16.0, self.on_main(lambda: self.host.song._current_song_time))
        self.assertEqual({"name": "Verse", "time": 4.0}, self.result("jump_to_locator", time=4.005))
        self.refused("jump_to_locator", "No locator called Outro (locators: Verse, Drop)",
                     name="Outro")
        self.refused("jump_to_locator", "No locator called 9 (locators: Verse, Drop)", time=9)
        self.refused("delete_locator", "No locator at beat 9", time=9)
        self.on_main(lambda: setattr(self.host.song, "_current_song_time", 2.0))
        self.assertEqual({"deleted": "Drop"}, self.writes("delete_locator", time=16.005))
        self.assertEqual([{"name": "Verse", "time": 4.0}], self.locators())
        self.assertEqual(2.0, self.on_main(lambda: self.host.song._current_song_time))


if __name__ == "__main__":
    unittest.main()
