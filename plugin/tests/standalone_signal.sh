#!/usr/bin/env bash
# A termination signal (TERM from a logout or shutdown, INT from a terminal)
# asks the standalone application to quit as closing its window does: it
# ends with code 0 and its plug-in state saved in its settings file.
#
#   standalone_signal.sh <application> <x11_window_shot> <TERM|INT>
set -u
app=$1
shot=$2
signal=$3

source "$(dirname "$0")/standalone_lib.sh"
require_display
make_temporary_home
hold_display "$shot"

start_application

shown=
for _ in $(seq 1 120); do
    if "$shot" shot Tessiva "$home/window.ppm" >/dev/null 2>&1; then shown=yes; break; fi
    sleep 0.25
done
[ -n "$shown" ] || { echo "The window 'Tessiva' did not appear within 30 s."; cat "$log"; exit 1; }

state_saved() {
    if ! grep -q 'name="filterState"' "$home/.config/Tessiva.settings" 2>/dev/null; then
        echo "SIG$signal ended the application without saving its plug-in state."
        ls -laR "$home/.config" 2>/dev/null
        return 1
    fi
    echo "SIG$signal: quit cleanly; state saved"
}
kill -"$signal" "$pid"
expect_clean_exit state_saved
