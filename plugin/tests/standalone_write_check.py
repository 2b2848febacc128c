#!/usr/bin/env python3
"""Follows the write probe in the standalone application's log and judges it
against the fake Live's set: once the page's target follows the slot selected
in Live, the set and its undo history are noted; once the page says it wrote,
the clip must be in Live with its notes; once it says it undid, the set must
hold its clips as before and the history must be back where it was. After
each look the test tells the probe through the Keys meter, which is no step
of Live's undo history.

    standalone_write_check.py <application log> <control port> <application pid>
"""
import json
import os
import socket
import sys
import time

PREFIX = "CONSOLE LOG tessiva-write "
KEYS = 3
SLOT = 1
WAIT_S = 90
SELECTED_SEEN = 0.5
WRITTEN_SEEN = 0.25
CHORDS = [[53, 4.0, 4.0, 90.0], [57, 0.0, 4.0, 96.0], [60, 0.0, 4.0, 96.0], [64, 0.0, 4.0, 96.0]]

log_path, control_port, app_pid = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
control = socket.create_connection(("127.0.0.1", control_port), timeout=10)
replies = control.makefile("r", encoding="utf-8")


def ask(op, **keys):
    keys["op"] = op
    control.sendall((json.dumps(keys) + "\n").encode("utf-8"))
    reply = json.loads(replies.readline())
    if not reply.get("ok"):
        raise SystemExit("The fake Live refused %s: %s" % (op, reply.get("error")))
    return reply


def step(name):
    """The probe's report of that step, read from the log as it arrives."""
    end = time.monotonic() + WAIT_S
    while time.monotonic() < end:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            for line in log:
                if PREFIX not in line:
                    continue
                report = json.loads(line.split(PREFIX, 1)[1])
                if report["step"] == "failed":
                    raise SystemExit("The probe gave up: %s" % report["why"])
                if report["step"] == name:
                    return report
        try:
            os.kill(app_pid, 0)
        except OSError:
            raise SystemExit("The application ended before the probe reported %s." % name)
        time.sleep(0.05)
    raise SystemExit("The probe never reported %s within %d s." % (name, WAIT_S))


selected = step("selected")
before_clips = ask("clips")["tracks"]
before_steps = ask("journal")["undo_steps"]
ask("set_meters", track_index=KEYS, level=SELECTED_SEEN)
print("selected: the page's target is %s" % selected["label"])

written = step("written")
clips = ask("clips")["tracks"]
clip = clips[KEYS]["slots"][SLOT]
ask("set_meters", track_index=KEYS, level=WRITTEN_SEEN)
if written["toast"] != 'Wrote "Chords" to Keys, slot 2 (4 notes, 8 beats).':
    raise SystemExit("The write's message was %r." % written["toast"])
if clip is None or clip["name"] != "Chords" or clip["length"] != 8.0 or clip["notes"] != CHORDS:
    raise SystemExit("Keys slot 2 holds %r, not the written clip." % (clip,))


def without_slot(tracks):
    return [dict(t, slots=[None if (i, s) == (KEYS, SLOT) else c for s, c in enumerate(t["slots"])])
            for i, t in enumerate(tracks)]


if without_slot(clips) != without_slot(before_clips):
    raise SystemExit("The write changed more than its slot.")
print("written: %s" % written["toast"])

undone = step("undone")
after_clips = ask("clips")["tracks"]
after_steps = ask("journal")["undo_steps"]
if after_clips != before_clips:
    raise SystemExit("After Undo the set holds %r, not %r." % (after_clips, before_clips))
if after_steps != before_steps:
    raise SystemExit("After Undo Live's history has %d steps, not %d: %r" % (after_steps, before_steps, ask("journal")["journal"]))
print("undone: %s; the set is as it was" % undone["toast"])
