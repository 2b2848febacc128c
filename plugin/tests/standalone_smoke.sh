#!/usr/bin/env bash
# Starts the built standalone application with no audio device, waits for its
# window, asks it to close and expects a clean exit with its settings saved.
set -u
app=$1
probe=$2

if [ -z "${DISPLAY:-}" ]; then
    echo "No display: this test runs under Xvfb (./test.sh starts one)."
    exit 77
fi

home=$(mktemp -d)
pid=
probe_pid=
trap 'for p in $pid $probe_pid; do kill -9 "$p" 2>/dev/null; done; rm -rf "$home"' EXIT
log="$home/app.log"

"$probe" Tessiva 30 >"$home/probe.out" 2>&1 &
probe_pid=$!
for _ in $(seq 1 50); do grep -q ready "$home/probe.out" && break; sleep 0.1; done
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

for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        code=$?
        pid=
        if [ "$code" -ne 0 ]; then
            echo "The application exited with code $code."
            cat "$log"
            exit 1
        fi
        if [ ! -f "$home/.config/Tessiva.settings" ]; then
            echo "The standalone wrapper saved no settings file on quit."
            ls -laR "$home"
            exit 1
        fi
        echo "closed cleanly; settings saved"
        exit 0
    fi
    sleep 0.1
done
echo "The application did not quit within 10 s of the close request."
cat "$log"
exit 1
