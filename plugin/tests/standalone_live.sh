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
app=$1
shot=$2
fake_live=$3
artefacts=$4
script_dir=$5  # the folder holding the assembled TessivaLive folder
here=$(cd "$(dirname "$0")" && pwd)
set_file="$fake_live/sets/basic.json"

source "$here/standalone_lib.sh"
require_display
if ! command -v python3 >/dev/null 2>&1; then
    echo "No python3: the fake Live runs on it."
    exit 77
fi
make_temporary_home
hold_display "$shot"
mkdir -p "$artefacts"
rm -f "$artefacts"/*.png "$artefacts"/*.ppm "$artefacts"/timeline.txt

now_ms() { date +%s%3N; }

TESSIVA_LIVE_PORT=0 PYTHONDONTWRITEBYTECODE=1 PYTHONUNBUFFERED=1 \
    python3 "$fake_live/fake_live_host.py" --set "$set_file" --script "$script_dir" >"$home/live.out" 2>"$home/live.err" &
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
    TESSIVA_WEBVIEW_CONSOLE=1 TESSIVA_WEBVIEW_TEST_SCRIPT="$here/standalone_live_probe.js" \
    "$app" >"$log" 2>&1 &
pid=$!

probe_lines() { grep -F "CONSOLE LOG tessiva-live " "$log" | sed 's/^.*CONSOLE LOG tessiva-live //'; }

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

fail() {
    echo "$1"
    tail -n 60 "$log"
    exit 1
}

# The window as a PNG artefact; the time the picture was complete goes into
# the timeline, to show it was taken while the probe still held that state.
picture() {
    local name=$1
    "$shot" shot Tessiva "$artefacts/$name.ppm" >/dev/null || fail "No picture of the window for $name."
    echo "shot $name $(now_ms)" >>"$artefacts/timeline.txt"
    python3 "$here/ppm_to_png.py" "$artefacts/$name.ppm" "$artefacts/$name.png" && rm -f "$artefacts/$name.ppm"
}

wait_step pill-connected 40 >/dev/null || fail "The pill never showed the link."
picture pill-connected
wait_step dialog-tested 40 >/dev/null || fail "The dialog's test never finished."
picture dialog-tested
wait_step dialog-closed 20 >/dev/null || fail "The dialog did not close."

# Live goes away: the fake Live's own quit, which unloads the script.
echo "stop $(now_ms)" >>"$artefacts/timeline.txt"
python3 - "$control_port" <<'PY' || fail "The fake Live did not take its quit command."
import json, socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5) as control:
    control.sendall(b'{"op": "quit"}\n')
    reply = json.loads(control.makefile().readline())
sys.exit(0 if reply.get("ok") else 1)
PY
for _ in $(seq 1 100); do kill -0 "$live_host" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$live_host" 2>/dev/null; then
    fail "The fake Live did not end within 10 s of its quit command."
fi
wait "$live_host"
code=$?
live_host=
if [ "$code" -ne 0 ]; then
    cat "$home/live.err"
    fail "The fake Live ended with code $code (3: the script used Live's objects off its main thread)."
fi

wait_step pill-lost 45 >/dev/null || fail "The pill never showed the lost link."
picture pill-lost
wait_step dialog-lost 30 >/dev/null || fail "The dialog's test without Live never finished."
picture dialog-lost
wait_step finished 20 >/dev/null || fail "The probe did not finish."

probe_lines >"$artefacts/probe.txt"
python3 "$here/standalone_live_check.py" "$artefacts/probe.txt" "$artefacts/timeline.txt" "$set_file" \
    "$live_port" "$here/../../web/src/shell/useLiveStatus.js" "$script_dir/TessivaLive/__init__.py" \
    || fail "The page did not show what the fake Live holds."

# The page itself logged nothing: no errors, warnings or refused loads.
if grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-live " | grep -q .; then
    echo "The page wrote to its console:"
    grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-live "
    exit 1
fi
echo "no console messages from the page"
echo "pictures in $artefacts"

"$shot" close Tessiva
expect_clean_exit "echo closed cleanly"
