#!/usr/bin/env bash
# The standalone application linked to the fake Live, used through its page:
# the Live pill turns connected, the Live link dialog installs the script and
# its test lists the fake set's tracks; once Live is stopped the pill says so
# within one ping of the page. The page logs nothing else on its console.
# Pictures of the window in each state are kept in the artefact folder.
#
# The whole road is real: the page's clicks, the native function, the bridge,
# loopback TCP, the Remote Script and the fake Live's set. Test seams used
# (none is a user setting): live-bridge.json in the temporary HOME names the
# fake Live's port; TESSIVA_WEBVIEW_CONSOLE puts the page's console on
# standard output and TESSIVA_WEBVIEW_TEST_SCRIPT runs the probe that clicks.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/standalone_lib.sh"
begin_live_test "$@"
probe_tag=tessiva-live
set_file="$fake_live/sets/basic.json"

start_fake_live "$fake_live" "$set_file"

link_to_fake_live

join_probe "$here/standalone_live_probe.js"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    TESSIVA_WEBVIEW_CONSOLE=1 TESSIVA_WEBVIEW_TEST_SCRIPT="$probe_script" \
    "$app" >"$log" 2>&1 &
pid=$!

wait_step pill-connected 40 >/dev/null || fail "The pill never showed the link."
picture pill-connected
wait_step dialog-tested 40 >/dev/null || fail "The dialog's test never finished."
picture dialog-tested
wait_step dialog-closed 20 >/dev/null || fail "The dialog did not close."

# Live goes away: the fake Live's own quit, which unloads the script.
echo "stop $(now_ms)" >>"$artefacts/timeline.txt"
quit_fake_live

wait_step pill-lost 45 >/dev/null || fail "The pill never showed the lost link."
picture pill-lost
wait_step dialog-lost 30 >/dev/null || fail "The dialog's test without Live never finished."
picture dialog-lost
wait_step finished 20 >/dev/null || fail "The probe did not finish."

probe_lines >"$artefacts/probe.txt"
python3 "$here/standalone_live_check.py" "$artefacts/probe.txt" "$artefacts/timeline.txt" "$set_file" \
    "$live_port" "$here/../../web/src/shell/useLiveStatus.js" "$script_dir/TessivaLive/__init__.py" \
    || fail "The page did not show what the fake Live holds."

expect_quiet_console
echo "pictures in $artefacts"

close_window
expect_clean_exit "echo closed cleanly"
