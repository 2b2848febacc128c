#!/usr/bin/env python3
"""Judges what the Live probe saw in the standalone application against the
fake Live's set: the pill, the dialog's install and test with the set's
tracks, how soon the pill showed the lost link, and that every window picture
was taken while the probe held its state.

    standalone_live_check.py <probe lines> <timeline> <set fixture> <Live port>
                             <the page's Live status hook> <the carried script>
"""
import json
import os
import re
import sys

# The native side's budget for the ping's hello (a dead port is refused at
# once; a connection Live closed is read as closed at once), and time for the
# page to take the answer and paint it.
HELLO_BUDGET_MS = 2500
PAINT_MS = 1000


def constant(path, name):
    found = re.search(r"export const %s = (\d+);" % name, open(path, encoding="utf-8").read())
    if not found:
        raise SystemExit("%s holds no %s" % (path, name))
    return int(found.group(1))


# The track table names the types as Live does.
TYPE_NAMES = {"midi": "MIDI", "audio": "Audio", "group": "Group"}


def expected_rows(fixture):
    def devices(track):
        names = [device["name"] for device in track.get("devices", [])]
        return ", ".join(names) if names else "none"
    rows = [{"name": t["name"], "type": TYPE_NAMES[t.get("kind", "midi")], "devices": devices(t)} for t in fixture["tracks"]]
    rows += [{"name": t["name"], "type": "Return", "devices": devices(t)} for t in fixture.get("returns", [])]
    rows.append({"name": fixture["master"]["name"], "type": "Master", "devices": devices(fixture["master"])})
    return rows


def main():
    probe_path, timeline_path, set_path, port, status_hook, script = sys.argv[1:7]
    steps = {}
    for line in open(probe_path, encoding="utf-8"):
        report = json.loads(line)
        steps.setdefault(report["step"], report)
    timeline = dict((parts[1] if parts[0] == "shot" else parts[0], int(parts[-1]))
                    for parts in (line.split() for line in open(timeline_path, encoding="utf-8")))
    fixture = json.load(open(set_path, encoding="utf-8"))
    live = fixture["live_version"]
    bundled = re.search(r'^BRIDGE_VERSION = "([^"]+)"', open(script, encoding="utf-8").read(), re.M).group(1)
    ping_ms = constant(status_hook, "PING_MS")
    problems = []

    def expect(what, seen, wanted):
        if seen != wanted:
            problems.append("%s: %r, expected %r" % (what, seen, wanted))

    connected = steps["pill-connected"]
    expect("connected pill", (connected["text"], connected["title"], "pill--on" in connected["classes"].split()),
           ("Live " + live, "Connected to Ableton Live. Click for details.", True))

    tested = steps["dialog-tested"]
    expect("state line while connected", (tested["state"], tested["stateOn"]),
           ("Connected to Live %s (script %s) on port %s." % (live, bundled, port), True))
    expect("install result", tested["install"], "Installed version %s. Restart Live, then do step 2." % bundled)
    installed = os.path.join(tested["folder"] or "", "TessivaLive", "__init__.py")
    if not os.path.isfile(installed) or open(installed, "rb").read() != open(script, "rb").read():
        problems.append("the script installed in %s is not the one the plug-in carries" % installed)
    tracks = len(fixture["tracks"])
    wanted_test = r"Live %s answered in (under 1|\d+) ms\. %.1f BPM, %d/%d, %d tracks?, stopped\." % (
        re.escape(live), fixture["tempo"], fixture["signature"][0], fixture["signature"][1], tracks)
    if not re.fullmatch(wanted_test, tested["test"] or ""):
        problems.append("test result %r, expected /%s/" % (tested["test"], wanted_test))
    expect("track table", [{k: row[k] for k in ("name", "type", "devices")} for row in tested["rows"]],
           expected_rows(fixture))

    lost = steps["pill-lost"]
    expect("pill without Live", (lost["text"], lost["title"], "pill--waiting" in lost["classes"].split(),
                                 "pill--on" in lost["classes"].split()),
           ("Live", "Script installed; Live is not answering. Click to test.", True, False))
    took = lost["at"] - timeline["stop"]
    bound = ping_ms + HELLO_BUDGET_MS + PAINT_MS
    print("the pill showed the lost link %d ms after Live was stopped (ping every %d ms, at most %d ms allowed)"
          % (took, ping_ms, bound))
    if took > bound:
        problems.append("the lost link showed after %d ms, more than one ping (%d ms) and its answer" % (took, ping_ms))

    gone = steps["dialog-lost"]
    expect("state line without Live", (gone["state"], gone["stateOn"]),
           ("Script installed, Live is not answering on port %s." % port, False))
    expect("test without Live", gone["test"],
           "Live is not answering on port %s. Is Live open with TessivaLive selected as a Control Surface?" % port)
    expect("track table without Live", gone["rows"], [])

    for name in ("pill-connected", "dialog-tested", "pill-lost", "dialog-lost"):
        step = steps[name]
        taken = timeline.get(name)
        if taken is None or taken > step["at"] + step["holdMs"]:
            problems.append("the picture %s was taken after the page had moved on" % name)
        else:
            print("%s: %s (picture %d ms into the state)" % (
                name, step.get("test") or step.get("text"), taken - step["at"]))

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
