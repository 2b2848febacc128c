#!/usr/bin/env bash
# Starts the built standalone application with no audio device, waits for its
# window, asks it to close and expects a clean exit with its settings saved.
set -u
app=$1
probe=$2

source "$(dirname "$0")/standalone_lib.sh"
require_display
make_temporary_home

"$probe" Tessiva 30 >"$home/probe.out" 2>&1 &
probe_pid=$!
for _ in $(seq 1 300); do grep -q ready "$home/probe.out" && break; sleep 0.1; done
grep -q ready "$home/probe.out" || { echo "Cannot reach the X display $DISPLAY."; cat "$home/probe.out"; exit 1; }

HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" >"$log" 2>&1 &
pid=$!

wait "$probe_pid"
probe_code=$?
probe_pid=
if [ "$probe_code" -ne 0 ]; then
    echo "The window 'Tessiva' did not appear within 30 s."
    cat "$log"
    exit 1
fi
grep shown "$home/probe.out"

settings_saved() {
    if [ ! -f "$home/.config/Tessiva.settings" ]; then
        echo "The standalone wrapper saved no settings file on quit."
        ls -laR "$home"
        return 1
    fi
    echo "closed cleanly; settings saved"
}
expect_clean_exit settings_saved
