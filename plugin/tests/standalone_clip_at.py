#!/usr/bin/env python3
"""Prints the clip in a session slot of the fake Live's set as JSON (null when
the slot is empty), through its control port.

    standalone_clip_at.py <control port> <track index> <slot>
"""
import json
import socket
import sys

port, track, slot = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
with socket.create_connection(("127.0.0.1", port), timeout=15) as control:
    control.sendall(b'{"op": "clips"}\n')
    reply = json.loads(control.makefile().readline())
if not reply.get("ok"):
    raise SystemExit("The fake Live refused clips: %s" % reply.get("error"))
print(json.dumps(reply["tracks"][track]["slots"][slot], sort_keys=True))
