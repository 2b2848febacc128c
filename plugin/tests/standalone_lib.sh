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
    # A process start on a loaded machine can take seconds: 30 s is the bound, not the wait.
    for _ in $(seq 1 300); do grep -q ready "$home/hold.out" && break; sleep 0.1; done
    grep -q ready "$home/hold.out" || { echo "Cannot reach the X display $DISPLAY: $(cat "$home/hold.out")"; exit 1; }
}

# Starts the fake providers of node script $2 (run by node $1), which read
# the name of the page's report on their standard input (file descriptor 3
# here) and print "anthropic=<url>", "openai=<url>" and "ready"; their
# output in $home/fakes.out, their process in $probe_pid, the addresses in
# $anthropic and $openai.
serve_fake_providers() {
    mkfifo "$home/fakes.in"
    "$1" "$2" <"$home/fakes.in" >"$home/fakes.out" 2>&1 &
    probe_pid=$!
    exec 3>"$home/fakes.in"
    for _ in $(seq 1 100); do grep -qx ready "$home/fakes.out" && break; sleep 0.1; done
    if ! grep -qx ready "$home/fakes.out"; then
        echo "The fake providers did not start."
        cat "$home/fakes.out"
        exit 1
    fi
    anthropic=$(sed -n 's/^anthropic=//p' "$home/fakes.out")
    openai=$(sed -n 's/^openai=//p' "$home/fakes.out")
}

# Starts the application ($app) in the temporary HOME, its output in $log, its
# process in $pid.
start_application() {
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" "$app" >"$log" 2>&1 &
    pid=$!
}

# Starts the application as start_application does, with the page script $1
# run before the page's own (TESSIVA_WEBVIEW_TEST_SCRIPT) and the page's
# console in $log (TESSIVA_WEBVIEW_CONSOLE).
start_application_with_page_script() {
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        TESSIVA_WEBVIEW_CONSOLE=1 TESSIVA_WEBVIEW_TEST_SCRIPT="$1" \
        "$app" >"$log" 2>&1 &
    pid=$!
}

# Waits up to 60 s for the page's console line "<tag> <text>" and puts the
# first such text in $page_report; fails when the application ends first.
await_page_report() {
    local tag=$1
    for _ in $(seq 1 600); do
        grep -q "CONSOLE LOG $tag " "$log" && break
        kill -0 "$pid" 2>/dev/null || fail "The application ended early."
        sleep 0.1
    done
    grep -q "CONSOLE LOG $tag " "$log" || fail "The page never reported within 60 s."
    page_report=$(grep -F "CONSOLE LOG $tag " "$log" | head -n 1 | sed "s/^.*CONSOLE LOG $tag //")
}

# Waits up to 10 s for the application to end and exits the test: 0 when it
# ended with code 0 and `after_exit` (a command, may be empty) agrees.
expect_clean_exit() {
    local after_exit=${1:-} asked
    asked=$(now_ms)
    for _ in $(seq 1 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            local code=$?
            echo "The application ended $(($(now_ms) - asked)) ms after the request to quit."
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
    describe_stuck_process "$pid"
    cat "$log"
    exit 1
}

# What a process that should have ended is doing: its threads' states and,
# where gdb is installed, their stacks; the same for its children.
describe_stuck_process() {
    local p
    for p in "$1" $(pgrep -P "$1"); do
        echo "--- process $p: $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | cut -c1-200)"
        ps -L -o tid=,stat=,pcpu=,wchan:32=,comm= -p "$p" 2>/dev/null
        if command -v gdb >/dev/null; then
            timeout 20 gdb -p "$p" -batch -nx -ex "set pagination off" -ex "thread apply all bt 30" 2>/dev/null |
                grep -E '^(Thread|#)' | cut -c1-220
        fi
    done
}

# Asks the window titled Tessiva to close; fails the test when there is none.
close_window() {
    "$shot" close Tessiva || fail "No viewable window titled Tessiva to close."
}

now_ms() { date +%s%3N; }

fail() {
    echo "$1"
    tail -n 60 "$log"
    exit 1
}

# The fake Live as a child ($live_host) playing the set file, with any further
# arguments for it; its ports in $live_port (the script's) and $control_port.
start_fake_live() {
    local fake_live=$1 set_file=$2
    TESSIVA_LIVE_PORT=0 PYTHONDONTWRITEBYTECODE=1 PYTHONUNBUFFERED=1 \
        python3 "$fake_live/fake_live_host.py" --set "$set_file" "${@:3}" >"$home/live.out" 2>"$home/live.err" &
    live_host=$!
    for _ in $(seq 1 300); do grep -qx ready "$home/live.out" && break; sleep 0.1; done
    if ! grep -qx ready "$home/live.out"; then
        echo "The fake Live did not start."
        cat "$home/live.out" "$home/live.err"
        exit 1
    fi
    live_port=$(sed -n 's/^TESSIVA_LIVE_PORT=//p' "$home/live.out")
    control_port=$(sed -n 's/^TESSIVA_FAKE_CONTROL_PORT=//p' "$home/live.out")
}

# One op on the fake Live's control port (its JSON text); fails unless it answers ok.
fake_live_op() {
    python3 - "$control_port" "$1" <<'PY'
import json, socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=15) as control:
    control.sendall(sys.argv[2].encode("utf-8") + b"\n")
    reply = json.loads(control.makefile().readline())
if not reply.get("ok"):
    print("The fake Live refused %s: %s" % (sys.argv[2][:80], reply.get("error")))
sys.exit(0 if reply.get("ok") else 1)
PY
}

# Quits the fake Live and fails the test unless it ends with code 0 (3: the
# script used Live's objects off its main thread).
quit_fake_live() {
    fake_live_op '{"op": "quit"}' || fail "The fake Live did not take its quit command."
    for _ in $(seq 1 100); do kill -0 "$live_host" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$live_host" 2>/dev/null; then
        fail "The fake Live did not end within 10 s of its quit command."
    fi
    wait "$live_host"
    local code=$?
    live_host=
    if [ "$code" -ne 0 ]; then
        cat "$home/live.err"
        fail "The fake Live ended with code $code (3: the script used Live's objects off its main thread)."
    fi
}

# What the probe wrote on the page's console under $probe_tag: one JSON line per state.
probe_lines() { grep -F "CONSOLE LOG $probe_tag " "$log" | sed "s/^.*CONSOLE LOG $probe_tag //"; }

# Waits for the probe to report a state and prints its line.
wait_step() {
    local step=$1 seconds=$2 line
    for _ in $(seq 1 $((seconds * 10))); do
        line=$(probe_lines | grep -F "{\"step\":\"$step\"" | head -n 1)
        if [ -n "$line" ]; then
            echo "$line"
            return 0
        fi
        if probe_lines | grep -qF '{"step":"failed"'; then
            echo "The probe gave up: $(probe_lines | grep -F '{"step":"failed"')" >&2
            return 1
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "The application ended early." >&2
            return 1
        fi
        sleep 0.1
    done
    echo "The page never reached \"$step\" within $seconds s." >&2
    return 1
}

# The window as a PNG artefact in $artefacts; the time the picture was
# complete goes into the timeline, to show it was taken while the probe still
# held that state.
picture() {
    local name=$1
    "$shot" shot Tessiva "$artefacts/$name.ppm" >/dev/null || fail "No picture of the window for $name."
    echo "shot $name $(now_ms)" >>"$artefacts/timeline.txt"
    python3 "$here/ppm_to_png.py" "$artefacts/$name.ppm" "$artefacts/$name.png" && rm -f "$artefacts/$name.ppm"
}

# The page itself logged nothing but the probe's lines: no errors, warnings or refused loads.
expect_quiet_console() {
    if grep "CONSOLE" "$log" | grep -v "CONSOLE LOG $probe_tag " | grep -q .; then
        echo "The page wrote to its console:"
        grep "CONSOLE" "$log" | grep -v "CONSOLE LOG $probe_tag "
        exit 1
    fi
    echo "no console messages from the page"
}

# The one script the web view runs before the page: the probes' helpers, then
# the given files, in $probe_script.
join_probe() {
    probe_script="$home/probe.js"
    cat "$here/standalone_probe_lib.js" "$@" >"$probe_script"
}

# Skips the test (exit 77) without python3, which the fake Live runs on.
require_python() {
    if ! command -v python3 >/dev/null 2>&1; then
        echo "No python3: the fake Live runs on it."
        exit 77
    fi
}

# An emptied artefact folder $artefacts for the window pictures and their timeline.
clear_artefacts() {
    mkdir -p "$artefacts"
    rm -f "$artefacts"/*.png "$artefacts"/*.ppm "$artefacts"/timeline.txt
}

# The temporary HOME's settings: the bridge looks for Live on the fake Live's
# port, and ALSA's default device is a null one, so that the audio callback
# runs without sound hardware.
link_to_fake_live() {
    mkdir -p "$home/.config/Morvenix/Tessiva"
    printf '{"port": %d, "scriptDir": ""}\r\n' "$live_port" >"$home/.config/Morvenix/Tessiva/live-bridge.json"
    printf 'pcm.!default {\n    type null\n}\n' >"$home/.asoundrc"
}

# The start of a test against the fake Live, from its arguments: the
# application ($app), the window tool ($shot), the fake Live's folder
# ($fake_live) and the artefact folder ($artefacts). Skips without a display
# or python3; makes the temporary HOME, holds the display, empties the folder.
# The fifth, the folder holding the assembled TessivaLive folder, is what the
# fake Live runs ($script_dir).
begin_live_test() {
    app=$1
    shot=$2
    fake_live=$3
    artefacts=$4
    script_dir=$5
    export TESSIVA_LIVE_SCRIPT_DIR=$script_dir
    require_display
    require_python
    make_temporary_home
    hold_display "$shot"
    clear_artefacts
}

# The start of a test on the test signal alone: skips without a display,
# makes the temporary HOME, holds the display through the window tool ($2),
# gives ALSA a null default device and saves a state whose simulator plays
# mode $3 (1..8) for the application ($1).
begin_signal_test() {
    app=$1
    shot=$2
    require_display
    make_temporary_home
    hold_display "$shot"
    printf 'pcm.!default {\n    type null\n}\n' >"$home/.asoundrc"
    mkdir -p "$home/.config"
    python3 "$here/standalone_state.py" "$home/.config/Tessiva.settings" "$3" || exit 1
}

# Starts the application ($app) in the temporary HOME with the page's console
# on its output and the script $1 run before the page; unpaced audio keeps a
# core busy, hence nice.
start_probed_application() {
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        TESSIVA_WEBVIEW_CONSOLE=1 TESSIVA_WEBVIEW_TEST_SCRIPT="$1" \
        nice -n 10 "$app" >"$log" 2>&1 &
    pid=$!
}
