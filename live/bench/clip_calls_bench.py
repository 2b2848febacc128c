#!/usr/bin/env python3
"""What the clip commands cost Live, in calls on Live's object model counted by
the fake Live (every member read or written, every method, every list access
on Live's main thread), for the script as it is and for the plain way beside
it:

- set_clip_envelope with display aiming: 64 points on a filter frequency that
  take 8 distinct display values. Plain: one aim per point.
- fill_arrangement of a 4-beat clip over 1,600 beats of a track holding 400
  arrangement clips. Plain: the track's clips read again for every copy.

usage: python3 live/bench/clip_calls_bench.py   (prints one line per measure and the ratio)
"""

import copy
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "script"))
os.environ["TESSIVA_LIVE_PORT"] = "0"

from harness import FakeLiveHost, ScriptClient, SCRIPT_DIR, basic_set  # noqa: E402
from Live import _runtime  # noqa: E402

FILTER = {"name": "Auto Filter", "parameters": [
    {"name": "Device On", "value": 1, "curve": "items", "items": ["Off", "On"]},
    {"name": "Frequency", "value": 0.5, "curve": "freq"}]}
SET = basic_set(
    scenes=[{} for _ in range(4)],
    tracks=[{"name": "Bass", "devices": [FILTER],
             "clips": [{"slot": 0, "name": "Riff", "length": 4.0, "notes": [[60, 0, 1]]}],
             "arrangement_clips": [{"start": 4.0 * i + 1.0, "length": 2.0, "name": "Old %d" % i}
                                   for i in range(400)]}],
    returns=[])
ENVELOPE = {"device_index": 0, "parameter": "Frequency", "display": True,
            "points": [{"time": i * 0.25, "value": [100, 200, 400, 800, 1600, 3200, 6400,
                                                    12800][i % 8]} for i in range(64)]}
FILL = {"start": 0, "length": 1600}


def plain_envelope(module):
    """set_clip_envelope aiming every point on its own."""
    def handler(surface, params):
        track, clip = surface._any_clip(params)
        owner, parameter = module._envelope_target(track, params)
        points = [(t, module._value_for_display(parameter, v))
                  for t, v in module._envelope_points(params["points"])]
        written = module._write_targets(clip, [(owner, parameter, points, False, True)])
        return {"written": written}
    return handler


def plain_fill(module):
    """fill_arrangement reading the track's clips again for every copy."""
    def handler(surface, params):
        track, clip = surface._clip(params)
        step = float(clip.length)
        start = module._float_arg(params, "start", 0.0)
        end = start + module._float_arg(params, "length", step)
        t, copies, trimmed = start, 0, []
        while t + step <= end + 0.000001 and copies < module.MAX_FILL_COPIES:
            trimmed.extend(module._place(track, clip, t)[1])
            copies, t = copies + 1, t + step
        return {"copies": copies, "trimmed": len(trimmed)}
    return handler


def calls_of(kind, params, plain=None):
    """Live calls one command makes on a fresh set, and its reply."""
    host = FakeLiveHost(copy.deepcopy(SET), SCRIPT_DIR, tick_s=0.005)
    host.start_in_thread()
    try:
        module = host.module
        table = module.TessivaLive.COMMANDS
        if plain is not None:
            table["bench_plain"] = plain(module)
            kind = "bench_plain"
        client = ScriptClient(host.script_port, timeout=120.0)
        client.result("get_clips")  # the first command makes the first track epoch
        before = host.call(lambda: _runtime.calls)
        reply = client.request(kind, params, timeout=120.0)
        after = host.call(lambda: _runtime.calls)
        client.close()
        table.pop("bench_plain", None)
        if reply.get("status") != "success":
            raise SystemExit("%s failed: %r" % (kind, reply))
        return after - before, reply["result"]
    finally:
        host.stop()


def main():
    rows = [("set_clip_envelope, 64 points aimed at the display", "set_clip_envelope", ENVELOPE,
             plain_envelope),
            ("fill_arrangement, 400 clips on the track", "fill_arrangement", FILL, plain_fill)]
    for title, kind, params, plain in rows:
        ours, result = calls_of(kind, params)
        baseline, _ = calls_of(kind, params, plain)
        extra = ""
        if kind == "fill_arrangement":
            extra = " (%d copies, %d clips cut)" % (result["copies"], len(result.get("trimmed", [])))
        print("%s%s: %d Live calls; plain %d; ratio %.1f" % (title, extra, ours, baseline,
                                                              baseline / float(ours)))


if __name__ == "__main__":
    main()
