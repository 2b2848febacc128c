"""The browser commands on the browser as Live shows it: browse one level,
search breadth first within its walk limit, find by uri within its own limit
(and remember it), and load onto a track, hot-swapping a device when asked."""

import unittest

from harness import CommandTestCase, basic_set
import Live  # noqa: E402 (the fake, on the path harness gives)
from Live import _runtime  # noqa: E402

SET = basic_set(
    tracks=[
        {"name": "Keys", "devices": [{"preset": "Operator"}, {"preset": "EQ Eight"}]},
        {"name": "Bus", "kind": "group", "folded": True},
        {"name": "Hidden", "kind": "audio", "group": "Bus", "devices": [{"preset": "Utility"}]},
    ],
)
KEYS, BUS, HIDDEN = range(3)


def names(result):
    return [d["name"] for d in result["devices"]]


def walk_order(browser, roots):
    """(path, uri, loadable) of every item below roots, oldest first, as Live's tree holds them."""
    pending = [(key, getattr(browser, key)) for key in roots]
    order = []
    while pending:
        path, item = pending.pop(0)
        for child in item._children:
            child_path = "%s/%s" % (path, child._name)
            order.append((child_path, child._uri, child._is_loadable))
            pending.append((child_path, child))
    return order


class BrowseTest(CommandTestCase):
    FIXTURE = SET

    def test_browse_levels(self):
        roots = self.result("browse")
        self.assertEqual("", roots["path"])
        self.assertEqual(["instruments", "drums", "sounds", "audio_effects", "midi_effects",
                          "plugins", "max_for_live", "user_library", "packs", "samples"],
                         [r["name"] for r in roots["items"]])
        self.assertEqual({"name": "drums", "path": "drums", "uri": "", "folder": True,
                          "loadable": False, "device": False}, roots["items"][1])

        drums = self.result("browse", path="drums")
        self.assertEqual(("drums", 2), (drums["path"], drums["total"]))
        self.assertEqual([{"name": "Drum Rack", "path": "drums/Drum Rack",
                           "uri": "query:drums#Drum%20Rack", "folder": False, "loadable": True,
                           "device": True},
                          {"name": "Kits", "path": "drums/Kits", "uri": "query:drums#Kits",
                           "folder": True, "loadable": False, "device": False}], drums["items"])

        # the root key from a title, a backslash and letter case in the names
        for path in ("Audio Effects/EQ Eight", "audio effects\\eq eight/"):
            eq = self.result("browse", path=path)
            self.assertEqual(("audio_effects/EQ Eight", 2), (eq["path"], eq["total"]))
            self.assertEqual(["audio_effects/EQ Eight/Low Cut", "audio_effects/EQ Eight/Vocal Air"],
                             [i["path"] for i in eq["items"]])
        self.assertEqual(1, len(self.result("browse", path="audio_effects", limit=1)["items"]))

    def test_browse_refusals(self):
        roots = ("audio_effects, drums, instruments, max_for_live, midi_effects, packs, plugins, "
                 "samples, sounds, user_library")
        for params, message in [
            ({"path": "Clips"}, "No browser root called Clips (roots: %s)" % roots),
            # a name of Live's browser outside the table never reaches it
            ({"path": "hotswap_target"}, "No browser root called hotswap_target (roots: %s)" % roots),
            ({"path": "drums/Kits/Nothing Kit"}, "Nothing called Nothing Kit in drums/Kits"),
            ({"path": "drums", "limit": 0}, "limit must be 1 or more, not 0"),
        ]:
            self.refused("browse", message, **params)


class SearchTest(CommandTestCase):
    FIXTURE = SET

    def test_shallow_items_first(self):
        found = self.result("search_browser", query="  DRIFT ")
        self.assertEqual("drift", found["query"])
        self.assertEqual(["instruments/Drift", "instruments/Drift/Init Drift",
                          "sounds/Synth/Pad/Warm/Analog/Drift/Drift Glass Pad",
                          "sounds/Synth/Pad/Warm/Analog/Drift/Drift Soft Keys"],
                         [i["path"] for i in found["items"]])
        self.assertTrue(found["complete"])
        one = self.result("search_browser", query="drift", limit=1)
        self.assertEqual((["Drift"], True), ([i["name"] for i in one["items"]], one["complete"]))
        # every word, in any order; folders are never results
        self.assertEqual(["Drift Soft Keys"], [i["name"] for i in self.result(
            "search_browser", query="keys drift")["items"]])
        self.assertEqual([], self.result("search_browser", query="kits")["items"])
        self.assertEqual(["drums/Kits/808 Core Kit"], [i["path"] for i in self.result(
            "search_browser", query="808", root="Drums")["items"]])

    def test_refusals(self):
        for params, message in [({}, "query is required"), ({"query": "  "}, "query is required"),
                                ({"query": "kick", "root": "clips"},
                                 "No browser root called clips"),
                                ({"query": "kick", "limit": -3}, "limit must be 1 or more, not -3")]:
            self.refused("search_browser", message, **params)


class LargeBrowserTest(CommandTestCase):
    """40,000 items, filler folders of a hundred items under every root."""
    FIXTURE = basic_set(browser_items=40000)

    def order(self):
        return self.on_main(lambda: walk_order(Live.Application.get_application().browser,
                                               self.module.BROWSER_ROOTS))

    def test_breadth_first(self):
        order = self.order()
        found = self.result("search_browser", query="preset 0", limit=150)
        expected = [path for path, _, loadable in order
                    if loadable and "preset 0" in path.rsplit("/", 1)[1].lower()][:150]
        self.assertEqual(expected, [i["path"] for i in found["items"]])
        self.assertEqual("instruments/Instruments Pack 02/Instruments Preset 01050", expected[-1])
        self.assertTrue(found["complete"])

    def test_search_walks_at_most_its_limit(self):
        order = self.order()
        self.assertEqual(40000, len(order))
        limit = self.module.BROWSER_SEARCH_LIMIT
        # the last filler item inside the limit is found, the first beyond it is not
        inside, beyond = order[limit - 1][0], order[limit][0]
        for path, expected in ((inside, [inside]), (beyond, [])):
            found = self.result("search_browser", query=path.rsplit("/", 1)[1])
            self.assertEqual((expected, False), ([i["path"] for i in found["items"]],
                                                 found["complete"]))
        # presets five folders down lie beyond the limit; the device is found
        found = self.result("search_browser", query="drift")
        self.assertEqual(["instruments/Drift", "instruments/Drift/Init Drift"],
                         [i["path"] for i in found["items"]])
        self.assertFalse(found["complete"])
        # a root of its own is walked whole
        self.assertTrue(self.result("search_browser", query="nothing", root="packs")["complete"])

    def test_uri_walks_at_most_its_limit_and_is_remembered(self):
        order = self.order()
        limit = self.module.BROWSER_URI_LIMIT
        inside, beyond = order[limit - 1], order[limit]
        loaded = self.writes("load_browser_item", track_index=KEYS, uri=inside[1])
        self.assertEqual(inside[0].rsplit("/", 1)[1], loaded["loaded"])
        self.refused("load_browser_item", "Nothing in Live's browser at %s" % beyond[1],
                     track_index=KEYS, uri=beyond[1])

        # found once, the item is not walked to again
        calls = _runtime.calls
        self.result("load_browser_item", track_index=KEYS, uri=inside[1])
        spent = _runtime.calls - calls
        self.assertLess(spent, 200)


class LoadTest(CommandTestCase):
    FIXTURE = SET

    def test_loads_onto_the_track(self):
        loaded = self.writes("load_browser_item", track_index=KEYS, path="audio_effects/Utility")
        self.assertEqual(("Keys", "Utility"), (loaded["track"], loaded["loaded"]))
        self.assertEqual(["Operator", "EQ Eight", "Utility"], names(loaded))
        # an instrument replaces the track's instrument
        loaded = self.writes("load_browser_item", track_index=KEYS, uri="query:instruments#Drift")
        self.assertEqual(["Drift", "EQ Eight", "Utility"], names(loaded))

    def test_onto_a_track_in_a_folded_group(self):
        loaded = self.writes("load_browser_item", track_index=HIDDEN, path="audio_effects/EQ Eight")
        self.assertEqual(["Utility", "EQ Eight"], names(loaded))
        self.assertTrue(self.on_main(lambda: self.host.song._tracks[BUS]._fold_state))

    def test_hot_swap_replaces_the_device(self):
        browser = self.on_main(lambda: Live.Application.get_application().browser)
        loaded = self.writes("load_browser_item", track_index=KEYS, replace_device_index=1,
                             path="audio_effects/EQ Eight/Vocal Air")
        self.assertEqual(["Operator", "EQ Eight"], names(loaded))
        replaced = self.on_main(lambda: self.host.song._tracks[KEYS]._devices[1])
        self.assertTrue(self.on_main(lambda: browser._hotswap_target is replaced))
        # the same device again: already the target, so not set again (Live refuses that)
        loaded = self.writes("load_browser_item", track_index=KEYS, replace_device_index=1,
                             path="audio_effects/Compressor/Glue Bus")
        self.assertEqual(["Operator", "Compressor"], names(loaded))

    def test_refusals(self):
        for params, message in [
            ({"path": "drums/Kits"}, "Kits is a folder; browse into it and pick an item"),
            ({"path": "drums/Kits/None"}, "Nothing in Live's browser at drums/Kits/None"),
            ({"uri": "query:drums#None"}, "Nothing in Live's browser at query:drums#None"),
            ({}, "Nothing in Live's browser at (no path or uri)"),
            ({"path": "drums/Drum Rack", "replace_device_index": 2},
             "Device 2 does not exist on Keys"),
            ({"path": "drums/Drum Rack", "replace_device_index": -1},
             "Device -1 does not exist on Keys"),
            ({"path": "drums/Drum Rack", "replace_device_index": True},
             "replace_device_index must be an index, not true"),
            ({"path": "drums/Drum Rack", "track_index": True}, "track_index must be an index, not true"),
        ]:
            params.setdefault("track_index", KEYS)
            self.refused("load_browser_item", message, **params)


if __name__ == "__main__":
    unittest.main()
