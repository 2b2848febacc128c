#!/usr/bin/env bash
# The standalone application linked to the fake Live, writing through its
# page: the page's target follows a slot selected in Live, a clip written
# there by the page's write flow lands in the fake Live's set
# with its notes, and the message's Undo button takes it back, leaving the set
# and Live's undo history as they were. The page logs nothing else.
#
# Test seams (none is a user setting): live-bridge.json in the temporary HOME
# names the fake Live's port; TESSIVA_WEBVIEW_CONSOLE puts the page's console
# on standard output and TESSIVA_WEBVIEW_TEST_SCRIPT runs the probe, which
# drives the page's Live operations through the object it puts on the window.
set -u
app=$1
shot=$2
fake_live=$3
script_dir=$4  # the folder holding the assembled TessivaLive folder
here=$(cd "$(dirname "$0")" && pwd)

source "$here/standalone_lib.sh"
require_display
if ! command -v python3 >/dev/null 2>&1; then
    echo "No python3: the fake Live runs on it."
    exit 77
fi
make_temporary_home
hold_display "$shot"

TESSIVA_LIVE_PORT=0 PYTHONDONTWRITEBYTECODE=1 PYTHONUNBUFFERED=1 \
    python3 "$fake_live/fake_live_host.py" --set "$fake_live/sets/basic.json" --script "$script_dir" \
    >"$home/live.out" 2>"$home/live.err" &
live_host=$!
for _ in $(seq 1 300); do grep -qx ready "$home/live.out" && break; sleep 0.1; done
if ! grep -qx ready "$home/live.out"; then
    echo "The fake Live did not start."
    cat "$home/live.out" "$home/live.err"
    exit 1
fi
live_port=$(sed -n 's/^TESSIVA_LIVE_PORT=//p' "$home/live.out")
control_port=$(sed -n 's/^TESSIVA_FAKE_CONTROL_PORT=//p' "$home/live.out")

mkdir -p "$home/.config/Morvenix/Tessiva"
printf '{"port": %d, "scriptDir": ""}\r\n' "$live_port" >"$home/.config/Morvenix/Tessiva/live-bridge.json"
printf 'pcm.!default {\n    type null\n}\n' >"$home/.asoundrc"

HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    TESSIVA_WEBVIEW_CONSOLE=1 TESSIVA_WEBVIEW_TEST_SCRIPT="$here/standalone_write_probe.js" \
    "$app" >"$log" 2>&1 &
pid=$!

if ! python3 "$here/standalone_write_check.py" "$log" "$control_port" "$pid"; then
    tail -n 60 "$log"
    exit 1
fi

if grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-write " | grep -q .; then
    echo "The page wrote to its console:"
    grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-write "
    exit 1
fi
echo "no console messages from the page"

"$shot" close Tessiva
expect_clean_exit
