#!/usr/bin/env python3
"""The level curves of the find-my-track test, on steps of wall-clock time
that the page and the fake Live count alike (Unix milliseconds / STEP_MS):
the fake Live's track meters follow them, and the page script it writes
makes this instance's output follow the one of the track it sits on.

    standalone_find_track_curves.py <control port> <page script to write>

The set is sets/find_track.json: Bass carries this instance; Vox (no
Tessiva) plays the same curve but is never a candidate; Pad stays silent.
"""
import json
import math
import socket
import sys

STEP_MS = 100
PERIOD = 32  # steps: a rise and fall every 3.2 s


def sine(period=PERIOD, phase=0.0, low=0.1, high=0.9):
    middle, swing = (high + low) / 2.0, (high - low) / 2.0
    return [round(middle + swing * math.sin(2.0 * math.pi * (k + phase) / period), 4) for k in range(period)]


OWN = sine()
CURVES = [
    {"track_index": 0, "levels": sine(phase=PERIOD / 4.0)},  # Drums: a quarter period ahead
    {"track_index": 1, "levels": OWN},                        # Bass: this instance
    {"track_index": 2, "levels": sine(period=20)},            # Keys: its own pace
    {"track_index": 3, "levels": OWN},                        # Vox: no Tessiva on it
    {"track_index": 5, "levels": [round(1.0 - level, 4) for level in OWN]},  # Lead: the opposite
]


def main():
    port, page_script = int(sys.argv[1]), sys.argv[2]
    with socket.create_connection(("127.0.0.1", port), timeout=15) as control:
        control.sendall(json.dumps({"op": "meter_curves", "step_ms": STEP_MS, "curves": CURVES}).encode() + b"\n")
        reply = json.loads(control.makefile().readline())
    if not reply.get("ok"):
        print("The fake Live refused the curves: %s" % reply.get("error"))
        return 1
    with open(page_script, "w", encoding="utf-8") as out:
        out.write("window.tessivaOwnCurve = %s;\n" % json.dumps({"stepMs": STEP_MS, "levels": OWN}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
