#!/usr/bin/env python3
"""The fake Live's mixer and undo journal around the standalone's listening
run: "save" notes them in a file; "compare" fails unless the mixer is as it
was (playback aside) and every change since was put back (each change to the
same member comes as a pair: the tool's and its put-back). Playing from a
bar switches Back to Arrangement off on purpose: that one is not put back.

    standalone_listening_check.py <control port> save|compare <file>
"""
import collections
import json
import socket
import sys

port, mode, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]


def ask(op):
    with socket.create_connection(("127.0.0.1", port), timeout=15) as control:
        control.sendall((json.dumps({"op": op}) + "\n").encode("utf-8"))
        reply = json.loads(control.makefile().readline())
    if not reply.get("ok"):
        raise SystemExit("The fake Live refused %s: %s" % (op, reply.get("error")))
    return reply


def state():
    mixer = ask("mixer")
    for key in ("ok", "beats", "playing"):
        mixer.pop(key, None)
    return {"mixer": mixer, "journal": len(ask("journal")["journal"])}


if mode == "save":
    with open(path, "w", encoding="utf-8") as out:
        json.dump(state(), out)
    sys.exit(0)

with open(path, encoding="utf-8") as saved:
    before = json.load(saved)
now = state()
if now["mixer"] != before["mixer"]:
    raise SystemExit("The mixer changed:\nbefore %s\nafter  %s" % (before["mixer"], now["mixer"]))
INTENDED = {"Song.back_to_arranger"}
changes = [entry[1] for entry in ask("journal")["journal"][before["journal"]:]
           if entry[0] == "change" and entry[1] not in INTENDED]
odd = [what for what, count in collections.Counter(changes).items() if count % 2]
if not changes or odd:
    raise SystemExit("Changes not put back: %s (all: %s)" % (odd or "none made", changes))
print("the mixer as it was; %d changes, each put back" % len(changes))
