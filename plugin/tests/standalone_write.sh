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
require_python
make_temporary_home
hold_display "$shot"

export TESSIVA_LIVE_SCRIPT_DIR=$script_dir
start_fake_live "$fake_live" "$fake_live/sets/basic.json"
link_to_fake_live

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

close_window
expect_clean_exit
