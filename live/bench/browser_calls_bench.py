#!/usr/bin/env python3
"""What search_browser costs Live, counted in calls on Live's objects (each
one stops Live's main thread a little), over the generated 40,000-item
browser. The baseline, run side by side on the same tree, is a plain walk
that reads each item's whole record before it matches the name.

usage: python3 live/bench/browser_calls_bench.py [ITEMS]   (default 40000)
"""

import copy
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "script"))
sys.dont_write_bytecode = True

import harness  # noqa: E402 (puts the fake Live on the path)
from fake_live_host import FakeLiveHost  # noqa: E402
import Live  # noqa: E402
from Live import _runtime  # noqa: E402

QUERIES = ("drift", "boom kit", "nothing at all", "Drums Preset 00150", "eq eight")


def baseline_search(browser, roots, words, limit, walk_limit):
    """Reads name, uri and the three flags of every item, then its children."""
    pending = [(key, getattr(browser, key)) for key in roots]
    found, seen = [], 0
    while pending and len(found) < limit and seen < walk_limit:
        path, item = pending.pop(0)
        for child in item.children:
            seen += 1
            record = {"name": child.name, "uri": child.uri, "folder": child.is_folder,
                      "loadable": child.is_loadable, "device": child.is_device}
            child_path = "%s/%s" % (path, record["name"])
            if record["loadable"] and all(w in record["name"].lower() for w in words):
                found.append(child_path)
                if len(found) >= limit:
                    break
            pending.append((child_path, child))
    return found


def main(argv):
    items = int(argv[1]) if len(argv) > 1 else 40000
    os.environ["TESSIVA_LIVE_PORT"] = "0"
    host = FakeLiveHost(copy.deepcopy(harness.basic_set(browser_items=items)),
                        harness.SCRIPT_DIR, tick_s=0.01)
    host.start_in_thread()
    try:
        client = harness.ScriptClient(host.script_port, timeout=60.0)
        module = host.module
        print("search_browser over %d browser items, in calls on Live's objects" % items)
        print("%-22s %10s %10s %7s %6s" % ("query", "script", "baseline", "ratio", "found"))
        totals = [0, 0]
        for query in QUERIES:
            before = _runtime.calls
            result = client.result("search_browser", {"query": query})
            spent = _runtime.calls - before
            words = query.lower().split()

            def run_baseline():
                browser = Live.Application.get_application().browser
                start = _runtime.calls
                baseline_search(browser, module.BROWSER_ROOTS, words, 20,
                                module.BROWSER_SEARCH_LIMIT)
                return _runtime.calls - start

            base = host.call(run_baseline)
            totals[0] += spent
            totals[1] += base
            print("%-22s %10d %10d %7.2f %6d" % (query, spent, base, spent / float(base),
                                                 len(result["items"])))
        print("%-22s %10d %10d %7.2f" % ("all", totals[0], totals[1],
                                         totals[0] / float(totals[1])))
        uri = "query:drums#Kits/Boom%20Kit"
        for label in ("uri, first load", "uri, remembered"):
            before = _runtime.calls
            reply = client.request("load_browser_item", {"track_index": 2, "uri": uri})
            print("%-22s %10d   (%s)" % (label, _runtime.calls - before,
                                         reply.get("status") + " " + reply.get("message", "")))
        client.close()
    finally:
        host.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
