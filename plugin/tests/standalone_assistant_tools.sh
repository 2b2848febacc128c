#!/usr/bin/env bash
# The page's own Assistant tools in the standalone application, through the
# plug-in's bridge to the real Remote Script in the fake Live: a kit loaded
# from Live's browser, and an automation pass recorded into the arrangement
# on the fake Live's song clock (stepped by its display ticks). The test
# then reads the fake Live: the kit on Bass, the sweep recorded there.
#
# Test seams (none is a user setting): live-bridge.json in the temporary HOME
# names the fake Live's port; TESSIVA_WEBVIEW_TEST_SCRIPT runs the probe,
# which the page's probe hooks hand its Live operations and its tools;
# TESSIVA_WEBVIEW_CONSOLE puts the page's console on standard output.
set -u
app=$1
shot=$2
fake_live=$3
script_dir=$4  # the folder holding the assembled TessivaLive folder
here=$(cd "$(dirname "$0")" && pwd)

source "$here/standalone_lib.sh"
require_display
require_python
make_temporary_home
hold_display "$shot"

export TESSIVA_LIVE_SCRIPT_DIR=$script_dir
start_fake_live "$fake_live" "$fake_live/sets/session_tools.json"
link_to_fake_live
fake_live_op '{"op": "tick_clock", "on": true}' || exit 1

start_application_with_page_script "$here/standalone_assistant_tools_probe.js"
probe_tag=tessiva-tools
loaded=$(wait_step loaded 60) || fail "No kit was loaded."
echo "loaded: $loaded"
swept=$(wait_step swept 60) || fail "No sweep was recorded."
echo "swept: $swept"

python3 - "$control_port" "$swept" "$loaded" <<'PY' || fail "The fake Live does not hold what the tools did."
import json, socket, sys
swept, loaded = json.loads(sys.argv[2]), json.loads(sys.argv[3])
with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=15) as control:
    control.sendall(b'{"op": "recorded_automation"}\n')
    lanes = json.loads(control.makefile().readline())["lanes"]
if loaded["devices"] != ["Drum Rack", "Auto Filter"]:
    sys.exit("Bass holds %r after the load" % loaded["devices"])
if swept["state"] != "done" or swept["ended"] != "done" or swept["warning"] is not None:
    sys.exit("The pass answered %r" % swept)
lane = [l for l in lanes if l["track"] == "Bass" and l["device"] == "Auto Filter" and l["parameter"] == "Frequency"]
if not lane:
    sys.exit("Nothing was recorded on Bass's Auto Filter: %r" % lanes)
points = lane[0]["points"]
times, values = [p[0] for p in points], [p[1] for p in points]
# The last tick may land just past the punch-out, a tick short of the end value.
if min(times) < 8 or max(times) > 16.25 or values != sorted(values) or not 0.8 < values[-1] <= 0.9 + 1e-6:
    sys.exit("The recorded sweep is %r" % points)
print("recorded on Bass's Auto Filter Frequency: %d points from %.2f to %.2f beats" % (len(points), min(times), max(times)))
PY

if grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-tools " | grep -q .; then
    echo "The page wrote to its console:"
    grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-tools "
    exit 1
fi
close_window
expect_clean_exit
