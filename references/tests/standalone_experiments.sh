#!/usr/bin/env bash
# Capture and A/B experiments in the standalone application against the fake
# Live, whose song clock runs in real time and publishes its transport. The
# simulator plays kick and bass cancelling as signal and reference. The page's
# test script names the instance Bass (its Live track), captures bars 2 to 3
# (Live is told to play from beat 4 and stopped once bar 3 is over; the file
# is valid, its source "Live bars 2 to 3", and it is the active reference at
# once), runs a polarity experiment that must improve the low end, puts it
# back (checked in the state saved on quitting), then a cut that loads an EQ
# Eight before Tessiva on Bass with band 8 a bell at -4 dB reading 80 Hz on
# Live's display, and puts it back.
#
# Test seams used (none is a user setting): live-bridge.json in the temporary
# HOME names the fake Live's port; TESSIVA_TEST_TRANSPORT_PORT names its
# transport feed; the saved state turns the simulator on; an ALSA
# configuration gives a null audio device; TESSIVA_WEBVIEW_CONSOLE and
# TESSIVA_WEBVIEW_TEST_SCRIPT run the probe.
set -u
mine=$(cd "$(dirname "$0")" && pwd)
here=$(cd "$mine/../../plugin/tests" && pwd)
source "$here/standalone_lib.sh"
begin_live_test "$@"
probe_tag=tessiva-experiments
snapshots="$home/.config/Morvenix/Tessiva/snapshots"

start_fake_live "$fake_live" "$mine/files/standalone_set.json" --transport-feed
transport_port=$(sed -n 's/^TESSIVA_FAKE_TRANSPORT_PORT=//p' "$home/live.out")
[ -n "$transport_port" ] || fail "The fake Live published no transport."
# Everything the fake Live's transport did, one line each, for the checks below.
python3 -u - "$transport_port" >"$home/transport.log" <<'PY' &
import socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1]))) as feed:
    for line in feed.makefile():
        print(line.strip())
PY
probe_pid=$!

link_to_fake_live
python3 "$here/standalone_state.py" "$home/.config/Tessiva.settings" 2 || exit 1

export TESSIVA_TEST_TRANSPORT_PORT=$transport_port
join_probe "$mine/standalone_experiments_probe.js"
start_probed_application "$probe_script"

captured=$(wait_step captured 60) || fail "The bar capture did not finish."
polarity=$(wait_step polarity 30) || fail "The polarity experiment did not finish."
cut=$(wait_step cut 60) || fail "The cut experiment did not finish."
picture done

python3 - "$captured" "$home/transport.log" "$snapshots/Bars.json" <<'PY' || fail "The capture over bars 2 to 3 went wrong."
import base64, json, sys
captured, log, path = json.loads(sys.argv[1]), sys.argv[2], sys.argv[3]
lines = [json.loads(l) for l in open(log) if l.strip()]
problems = []
started = next((i for i, l in enumerate(lines) if l["playing"]), None)
if started is None:
    problems.append("Live never played")
else:
    stopped = next((l for l in lines[started:] if not l["playing"]), None)
    if not 4.0 <= lines[started]["beats"] < 4.5:
        problems.append("playback started at beat %r, not 4" % lines[started]["beats"])
    if stopped is None or not 12.0 <= stopped["beats"] < 14.0:
        problems.append("playback stopped at %r, not just after beat 12" % (stopped and stopped["beats"]))
if captured["armed"] is not True or captured["waiting"]["source"] != "Live bars 2 to 3":
    problems.append("armed %r, status %r" % (captured["armed"], captured["waiting"]))
if captured["active"] != "Bars" or captured["wanted"] != "Bars":
    problems.append("active %r, wanted %r" % (captured["active"], captured["wanted"]))
stored = json.load(open(path, encoding="utf-8"))
if stored["source"] != "Live bars 2 to 3" or stored["name"] != "Bars" or stored["block"] != 8192:
    problems.append("stored %r" % {k: stored.get(k) for k in ("name", "source", "block")})
for key in ("spectrum", "spaceL", "spaceR"):
    if len(base64.b64decode(stored[key])) != 4097 * 4:
        problems.append("%s holds %d bytes" % (key, len(base64.b64decode(stored[key]))))
print("; ".join(problems) if problems else "captured bars 2 to 3: Live played from %.2f, stopped at %.2f; %s is active"
      % (lines[started]["beats"], stopped["beats"], captured["active"]))
sys.exit(1 if problems else 0)
PY

python3 - "$polarity" "$cut" <<'PY' || fail "The experiments went wrong."
import json, sys
polarity, cut = json.loads(sys.argv[1]), json.loads(sys.argv[2])
problems = []
f = polarity["flipped"]
if f["phase"] != "done" or not f["ok"] or not f["delta"] > 0:
    problems.append("polarity run %r" % f)
if polarity["flips"] != {"left": True, "right": True} or polarity["after"] != {"left": False, "right": False}:
    problems.append("polarity flipped %r, after the put back %r" % (polarity["flips"], polarity["after"]))
if polarity["putBack"]["detail"] != "Polarity put back.":
    problems.append("put back %r" % polarity["putBack"])
c = cut["cut"]
if c["phase"] != "done" or c["detail"] != "Added an EQ Eight before Tessiva on Bass; band 8: bell, -4 dB at 80 Hz.":
    problems.append("cut %r" % c)
if cut["devicesBefore"] != ["Utility", "Tessiva"] or cut["devicesCut"] != ["Utility", "EQ Eight", "Tessiva"]:
    problems.append("devices %r then %r" % (cut["devicesBefore"], cut["devicesCut"]))
band = dict((p["name"], p) for p in cut["bandCut"])
if (band["8 Filter On A"]["display"], band["8 Filter Type A"]["display"], band["8 Gain A"]["value"],
        band["8 Frequency A"]["display"]) != ("On", "Bell", -4.0, "80.0 Hz"):
    problems.append("band 8 after the cut %r" % cut["bandCut"])
back = dict((p["name"], p) for p in cut["bandBack"])
if back["8 Gain A"]["value"] != 0.0 or back["8 Frequency A"]["display"] == "80.0 Hz":
    problems.append("band 8 after the put back %r" % cut["bandBack"])
if cut["resolved"]["detail"] != "Band 8 put back. The EQ Eight that was added stays on the track, switched off in that band.":
    problems.append("resolved %r" % cut["resolved"])
print("; ".join(problems) if problems else "polarity: %.1f -> %.1f dB (delta %+.1f), put back; cut: band 8 %s, -4 dB, put back"
      % (f["before"], f["after"], f["delta"], band["8 Frequency A"]["display"]))
sys.exit(1 if problems else 0)
PY

expect_quiet_console
close_window
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
quit_fake_live
python3 - "$home/.config/Tessiva.settings" <<'PY' || fail "The saved state does not hold the polarity put back."
import re, struct, sys
ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
text = open(sys.argv[1], encoding="utf-8").read()
encoded = re.search(r'name="filterState" val="([^"]*)"', text).group(1)
size, chars = encoded.split(".", 1)
value = sum(ALPHABET.index(c) << (6 * i) for i, c in enumerate(chars))
data = value.to_bytes(int(size), "little")
xml = data[8:].split(b"\0")[0].decode("utf-8")
values = dict(re.findall(r'<PARAM id="(polarity\.(?:left|right))" value="([^"]*)"', xml))
print("saved polarity: %r" % values)
sys.exit(0 if values and all(float(v) == 0.0 for v in values.values()) and len(values) == 2 else 1)
PY
expect_clean_exit "echo closed cleanly"
