#!/usr/bin/env bash
# The whole key capture path in the standalone application: the simulator's
# A minor arpeggio through the engine, the analyser's chroma, the editor's
# capture and the spectrum event to the page's Key tab, started from the
# page with a 5 s length, names A minor.
#
# Test seams used (none is a user setting): the saved state turns the
# "simulate" parameter to the arpeggio; an ALSA configuration in the
# temporary HOME gives a null audio device, so the audio callback runs
# without sound hardware; TESSIVA_WEBVIEW_CONSOLE and
# TESSIVA_WEBVIEW_TEST_SCRIPT give the probe's console lines and run it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
probe_tag=tessiva-key

source "$here/standalone_lib.sh"
begin_signal_test "$1" "$2" 8
join_probe "$here/standalone_key_capture_probe.js"
start_probed_application "$probe_script"

listening=$(wait_step listening 60) || fail "The capture never started."
echo "$listening"
result=$(wait_step result 60) || fail "The capture gave no result."
echo "$result"
python3 - "$result" <<'PY' || fail "The Key tab did not name A minor."
import json, sys
r = json.loads(sys.argv[1])
problems = []
if r["key"] != "A minor" or r["code"] != "8A": problems.append("named %r %r" % (r["key"], r["code"]))
if r["relative"] != "C major · 8B" or not r["match"].startswith("r = "): problems.append("facts %r, %r" % (r["relative"], r["match"]))
if r["button"] != "Detect key": problems.append("button %r after the capture" % r["button"])
if r["afterMs"] < 5000: problems.append("a result %d ms after a 5 s capture began" % r["afterMs"])
print("; ".join(problems) if problems else "named %s (relative %s, %s) %d ms after Detect key" % (r["key"], r["relative"], r["match"], r["afterMs"]))
sys.exit(1 if problems else 0)
PY

expect_quiet_console
close_window
expect_clean_exit "echo closed cleanly"
