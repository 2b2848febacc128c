#!/usr/bin/env python3
"""Counts the Live calls (every use of a member of Live's objects) that the
device commands make, in the fake Live: what a command costs Live's main
thread does not depend on this machine's speed.

usage: python3 live/bench/device_calls_bench.py
"""

import copy
import os
import socket
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "script"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "fake_live"))
os.environ["TESSIVA_LIVE_PORT"] = "0"

from harness import FakeLiveHost, ScriptClient, basic_set  # noqa: E402
from Live import _runtime  # noqa: E402

SET = basic_set(tracks=[
    {"name": "Synth", "devices": [{"preset": "Nebula Synth"}, {"preset": "EQ Eight"},
                                  {"preset": "Compressor"}]},
])

CASES = [
    ("get_device_parameters, 64 parameters", "get_device_parameters",
     {"track_index": 0, "device_index": 0}),
    ("set_device_parameter by display, a rising frequency", "set_device_parameter",
     {"track_index": 0, "device_index": 1, "parameter": "1 Frequency A", "target_display": "1.2 kHz"}),
    ("set_device_parameter by display, a falling time", "set_device_parameter",
     {"track_index": 0, "device_index": 2, "parameter": "Release", "target_display": "250 ms"}),
    ("set_device_parameter by value", "set_device_parameter",
     {"track_index": 0, "device_index": 1, "parameter": "1 Frequency A", "value": 0.25}),
]


def main():
    host = FakeLiveHost(copy.deepcopy(SET))
    host.start_in_thread()
    client = ScriptClient(host.script_port)
    try:
        print("%-55s %10s" % ("command", "Live calls"))
        for label, kind, params in CASES:
            client.result("ping")
            before = host.call(lambda: _runtime.calls)
            client.result(kind, params)
            after = host.call(lambda: _runtime.calls)
            # each host.call reads the counter once more on the main thread
            print("%-55s %10d" % (label, after - before))
    finally:
        client.close()
        host.stop()


if __name__ == "__main__":
    try:
        main()
    except socket.error as error:
        sys.exit("The fake Live did not answer: %s" % error)
