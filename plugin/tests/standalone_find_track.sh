#!/usr/bin/env bash
# Find my track in the standalone application against the fake Live: with the
# test signal on, the page's probe presses "Find my track" and, while the
# search listens, moves this instance's output gain down and up in steps paced
# by the editor's meters events and, with each step, the fader of the track it
# sits on (Bass), whose meter in the fake Live reads after its fader; the other
# candidates' meters follow curves of their own. The dialog must name Bass,
# rename the instance after it, and list the candidates with the silent
# one at 0. The page logs nothing else on its console.
#
# The whole road is real: the page's clicks, the native function, the
# editor's timer reading the engine's meters, the bridge, loopback TCP, the
# Remote Script and the fake Live. Test seams used (none is a user setting):
# live-bridge.json in the temporary HOME names the fake Live's port; the saved
# state turns the simulator on; an ALSA configuration gives a null audio
# device so the audio callback runs without sound hardware (unpaced, so nice);
# TESSIVA_WEBVIEW_CONSOLE and TESSIVA_WEBVIEW_TEST_SCRIPT run the probe.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/standalone_lib.sh"
begin_live_test "$@"
probe_tag=tessiva-find
set_file="$fake_live/sets/find_track.json"

start_fake_live "$fake_live" "$set_file"
python3 "$here/standalone_find_track_curves.py" "$control_port" || exit 1

link_to_fake_live
# "Too hot": a steady sine whose peak, but for a click every half second that
# lifts it 1.8 dB, stays put, so the gain alone moves the level.
python3 "$here/standalone_state.py" "$home/.config/Tessiva.settings" 5 || exit 1

join_probe "$here/standalone_find_track_probe.js"
start_probed_application "$probe_script"

found=$(wait_step found 90) || fail "The dialog never answered find my track."
picture found
wait_step finished 20 >/dev/null || fail "The probe did not finish."
quit_fake_live

python3 - "$found" <<'PY' || fail "The dialog did not name the track this instance plays on."
import json, re, sys
found = json.loads(sys.argv[1])
text = found["find"] or ""
print("find my track: %s (%d gain steps)" % (text, found["gainSteps"]))
problems = []
verdict = re.fullmatch(r"This is Bass; named it\. ((?:[A-Za-z]+ -?\d\.\d\d, )*[A-Za-z]+ -?\d\.\d\d)\.", text)
if not verdict:
    problems.append("the answer does not name Bass with confidence")
else:
    scores = dict((name, float(score)) for name, score in (part.rsplit(" ", 1) for part in verdict.group(1).split(", ")))
    if sorted(scores) != ["Bass", "Drums", "Keys", "Lead", "Pad"]:
        problems.append("candidates %s: every track with Tessiva, no other and no return" % sorted(scores))
    if scores.get("Pad") != 0.0:
        problems.append("the silent Pad scored %r, not 0" % scores.get("Pad"))
me = [row["name"] for row in found["rows"] if row["action"] == "This is me"]
if me != ["Bass"]:
    problems.append("the track table marks %r as this instance, not Bass" % me)
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
PY

expect_quiet_console
echo "pictures in $artefacts"

close_window
expect_clean_exit "echo closed cleanly"
