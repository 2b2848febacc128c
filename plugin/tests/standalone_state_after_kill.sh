#!/usr/bin/env bash
# A standalone application killed with SIGKILL (as a crash or a power cut
# ends it) a few seconds after a change keeps the change: a moved parameter,
# the instance's name and a saved chat are all there after the restart.
#
# Test seams used (none is a user setting): TESSIVA_WEBVIEW_CONSOLE puts the
# page's console on standard output and TESSIVA_WEBVIEW_TEST_SCRIPT runs the
# probe that changes and reads the state through the page's native calls.
set -u
here=$(cd "$(dirname "$0")" && pwd)
app=$1
shot=$2
source "$here/standalone_lib.sh"
require_display
make_temporary_home
hold_display "$shot"
printf 'pcm.!default {\n    type null\n}\n' >"$home/.asoundrc"
probe_tag=tessiva-state
settings="$home/.config/Tessiva.settings"

run_probe() {
    { echo "window.tessivaStateStep = '$1';"; cat "$here/standalone_probe_lib.js" "$here/standalone_state_after_kill_probe.js"; } >"$home/probe.js"
    start_probed_application "$home/probe.js"
}

# Whether the settings file holds a state with the probe's three changes
# (the chat is saved as base64).
state_written() {
    python3 - "$settings" <<'PY'
import re, sys, xml.etree.ElementTree as tree
ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
try:
    value = next(v.get("val") for v in tree.parse(sys.argv[1]).getroot() if v.get("name") == "filterState")
except Exception:
    sys.exit(1)
def decode(value):
    size, _, digits = value.partition(".")
    number = sum(ALPHABET.index(c) << (6 * i) for i, c in enumerate(digits))
    return number.to_bytes(int(size) + 1, "little")[: int(size)]
data = decode(value)
# A write from before the chat was saved holds the chat as it was then: only
# the saved chat's own text counts.
chat = re.search(rb'base64:assistantChat="([^"]*)"', data)
wanted = (b'id="output.gain" value="-7.5"', b'instanceName="Night Bass"')
sys.exit(0 if all(w in data for w in wanted) and chat and b"Kept after a kill" in decode(chat.group(1).decode()) else 1)
PY
}

run_probe change
wait_step changed 60 >/dev/null || fail "The probe did not change the state."
changed=$(now_ms)
written=
for _ in $(seq 1 150); do
    if state_written; then written=$(now_ms); break; fi
    sleep 0.1
done
[ -n "$written" ] || fail "The state was not written within 15 s of the change."
echo "The state was written $((written - changed)) ms after the change."
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=

run_probe read
line=$(wait_step read 60) || fail "The restarted application did not answer the probe."
python3 - "$line" <<'PY' || fail "The restarted application lost what was changed before the kill."
import json, sys
seen = json.loads(sys.argv[1])
wanted = {"gain": -7.5, "name": "Night Bass"}
problems = ["%s: %r, expected %r" % (k, seen.get(k), v) for k, v in wanted.items() if seen.get(k) != v]
try:
    texts = [m.get("text") for m in json.loads(seen.get("chat") or "null")["messages"]]
except Exception:
    texts = None
if texts != ["Kept after a kill"]:
    problems.append("chat: %r, expected the saved message" % seen.get("chat"))
print("; ".join(problems) if problems else "after SIGKILL and a restart: gain %r dB, name %r, chat kept" % (seen["gain"], seen["name"]))
sys.exit(1 if problems else 0)
PY
close_window
expect_clean_exit
