#!/usr/bin/env bash
# The Assistant's listening tools in the standalone application's own web
# view: the fake Live linked, the fake analyser publishing over the real
# exchange folders in the temporary HOME (following the fake Live's mixer),
# the page's tools run over both: mix_check names the clash of the two parts
# sharing the low mids, try_move with keep false and mix_contribution (one
# group muted) leave the mixer as it was with every change put back, and one
# whole Assistant turn against the fake Anthropic service calls mix_check.
#
# Test seams (none is a user setting): live-bridge.json names the fake Live's
# port; TESSIVA_WEBVIEW_TEST_SCRIPT runs web/tests/fakes/listeningTurn.js in
# the page, handed the tools by the page's probe hook; TESSIVA_WEBVIEW_CONSOLE
# puts the page's console, where it reports, on standard output.
set -u
app=$1
shot=$2
fake_live=$3
script_dir=$4
node=$5
web=$6
here=$(cd "$(dirname "$0")" && pwd)

source "$here/standalone_lib.sh"
export TESSIVA_LIVE_SCRIPT_DIR=$script_dir
require_display
require_python
make_temporary_home
publisher=
trap 'for p in $pid $holder $probe_pid $live_host $publisher; do kill -9 "$p" 2>/dev/null; done; rm -rf "$home"' EXIT
hold_display "$shot"

start_fake_live "$fake_live" "$fake_live/sets/plexarium_listening.json"
link_to_fake_live

config=$(cd "$web" && "$node" --input-type=module -e "
import { LISTENING_INSTANCES } from './tests/fakes/plexarium/listeningSet.js';
console.log(JSON.stringify({ live_control_port: $control_port, instances: LISTENING_INSTANCES }));")
HOME="$home" "$node" "$web/tests/fakes/plexarium/fakePublisher.js" "$config" >"$home/publisher.out" 2>&1 &
publisher=$!

mkfifo "$home/fakes.in"
"$node" "$web/tests/fakes/serveListeningTurn.js" <"$home/fakes.in" >"$home/fakes.out" 2>&1 &
probe_pid=$!
exec 3>"$home/fakes.in"
for _ in $(seq 1 100); do grep -qx ready "$home/fakes.out" && grep -qx ready "$home/publisher.out" && break; sleep 0.1; done
grep -qx ready "$home/fakes.out" || fail "The fake Anthropic service did not start: $(cat "$home/fakes.out")"
grep -qx ready "$home/publisher.out" || fail "The fake analyser did not start: $(cat "$home/publisher.out")"
anthropic=$(sed -n 's/^anthropic=//p' "$home/fakes.out")
{
    printf 'window.tessivaFakeAddresses = { anthropic: "%s" };\n' "$anthropic"
    cat "$web/tests/fakes/listeningTurn.js"
} >"$home/probe.js"

python3 "$here/standalone_listening_check.py" "$control_port" save "$home/before.json" || exit 1
start_application_with_page_script "$home/probe.js"
await_page_report tessiva-listening
echo "page: $page_report"
python3 - "$page_report" <<'PY' || fail "The page's report is not what the tools should say."
import json, sys
report = json.loads(sys.argv[1])
assert "failed" not in report, report.get("failed")
assert report["mix_check"]["clash"] == {"who": ["Lead", "Pad"], "fix": "mirror_eq"}, report["mix_check"]
assert report["try_move"]["kept"] is False and report["try_move"]["pad"] <= -7, report["try_move"]
assert report["mix_contribution"]["not_playing"] == ["Music"], report["mix_contribution"]
assert report["mix_contribution"]["parts"] == ["Drums", "A-Reverb"], report["mix_contribution"]
assert [(m["role"], m["text"]) for m in report["turn"]] == [
    ("assistant", "Listening."), ("tool", "mix_check"), ("assistant", "Pad and Lead fight in the low mids.")], report["turn"]
assert report["turn"][1]["status"] == "done", report["turn"]
PY
python3 "$here/standalone_listening_check.py" "$control_port" compare "$home/before.json" || fail "The set was left changed."

echo go >&3
wait "$probe_pid" || fail "The fake service: $(sed -n '/^ready$/,$p' "$home/fakes.out")"
probe_pid=
sed -n '/^ready$/,$p' "$home/fakes.out" | tail -n +2
kill "$publisher"
publisher=

probe_tag=tessiva-listening
expect_quiet_console

close_window
expect_clean_exit
