# Shared by the tests that start the standalone application under Xvfb.
# Sourced; the caller sets `app`, and `pid` once the application runs.

# Skips the test (exit 77) when there is no display.
require_display() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "No display: this test runs under Xvfb (./test.sh starts one)."
        exit 77
    fi
}

# A temporary HOME in $home, the application's log in $log; whatever the test
# started ($pid, $holder, $probe_pid, $live_host) is killed and the folder
# removed on exit.
make_temporary_home() {
    home=$(mktemp -d)
    log="$home/app.log"
    pid=
    holder=
    probe_pid=
    live_host=
    trap 'for p in $pid $holder $probe_pid $live_host; do kill -9 "$p" 2>/dev/null; done; rm -rf "$home"' EXIT
}

# Holds a connection to the display for the test's length, through the window tool.
hold_display() {
    local shot=$1
    "$shot" hold >"$home/hold.out" 2>&1 &
    holder=$!
    for _ in $(seq 1 50); do grep -q ready "$home/hold.out" && break; sleep 0.1; done
    grep -q ready "$home/hold.out" || { echo "Cannot reach the X display $DISPLAY."; exit 1; }
}

# Starts the application ($app) in the temporary HOME, its output in $log, its
# process in $pid.
start_application() {
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" "$app" >"$log" 2>&1 &
    pid=$!
}

# Waits up to 10 s for the application to end and exits the test: 0 when it
# ended with code 0 and `after_exit` (a command, may be empty) agrees.
expect_clean_exit() {
    local after_exit=${1:-}
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            local code=$?
            pid=
            if [ "$code" -ne 0 ]; then
                echo "The application exited with code $code."
                cat "$log"
                exit 1
            fi
            if [ -n "$after_exit" ]; then
                $after_exit || exit 1
            fi
            exit 0
        fi
        sleep 0.1
    done
    echo "The application did not quit within 10 s of the close request."
    cat "$log"
    exit 1
}
