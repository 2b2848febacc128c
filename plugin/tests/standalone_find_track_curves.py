#!/usr/bin/env python3
"""The fake Live's track meters for the find-my-track test (the set is
sets/find_track.json). What plays into Bass, the track this instance sits on,
stays at one level, so its meter moves with its fader alone, which the page's
probe moves in step with this instance's output gain. The other candidates
follow curves of their own on steps of wall-clock time; Pad stays silent.

    standalone_find_track_curves.py <control port>
"""
import json
import math
import socket
import sys

STEP_MS = 100


def sine(period, phase=0.0, low=0.1, high=0.9):
    middle, swing = (high + low) / 2.0, (high - low) / 2.0
    return [round(middle + swing * math.sin(2.0 * math.pi * (k + phase) / period), 4) for k in range(period)]


TIMED = [
    {"track_index": 0, "levels": sine(32)},            # Drums: a rise and fall every 3.2 s
    {"track_index": 2, "levels": sine(20, phase=5)},   # Keys: every 2 s
    {"track_index": 3, "levels": sine(45)},            # Vox: no Tessiva on it
    {"track_index": 5, "levels": sine(27, phase=13)},  # Lead
]
HELD = [{"track_index": 1, "levels": [0.8]}]           # Bass, before its fader


def main():
    with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=15) as control:
        replies = control.makefile()
        for message in ({"op": "meter_curves", "step_ms": STEP_MS, "curves": TIMED},
                        {"op": "meter_curves", "curves": HELD}):
            control.sendall(json.dumps(message).encode() + b"\n")
            reply = json.loads(replies.readline())
            if not reply.get("ok"):
                print("The fake Live refused the curves: %s" % reply.get("error"))
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
