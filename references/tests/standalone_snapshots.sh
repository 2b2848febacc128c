#!/usr/bin/env bash
# The simulated references in the standalone application: the page's test
# script writes them and chooses Sim reference B; the next spectrum events
# carry it as the active reference with its trace on the analyser's bins,
# and the meters event its figures. After a restart the choice comes back
# from the saved state and the snapshot is loaded again.
#
# Test seams used (none is a user setting): an ALSA configuration in the
# temporary HOME gives a null audio device, so the audio callback runs without
# sound hardware (unpaced, so nice) and without a live reference, which would
# win over the snapshot; TESSIVA_WEBVIEW_CONSOLE and TESSIVA_WEBVIEW_TEST_SCRIPT
# give the probe's console lines and run it.
set -u
mine=$(cd "$(dirname "$0")" && pwd)
here=$(cd "$mine/../../plugin/tests" && pwd)
probe_tag=tessiva-snapshots

source "$here/standalone_lib.sh"
app=$1
shot=$2
require_display
make_temporary_home
hold_display "$shot"
printf 'pcm.!default {\n    type null\n}\n' >"$home/.asoundrc"
snapshots="$home/.config/Morvenix/Tessiva/snapshots"

# Checks the probe's "shown" line: the chosen snapshot active, its trace the
# reference's curve on the analyser's bins, its figures in the meters event.
check_shown() {
    python3 - "$1" "$2" <<'PY'
import json, math, struct, sys
shown, run = json.loads(sys.argv[1]), sys.argv[2]
s, m = shown["spectrum"], shown["meters"]
f32 = lambda x: struct.unpack("<f", struct.pack("<f", x))[0]
problems = []
if s["active"] != "Sim reference B" or s["wanted"] != "Sim reference B":
    problems.append("active %r, wanted %r" % (s["active"], s["wanted"]))
if sorted(s["list"]) != ["Sim reference A", "Sim reference B"]:
    problems.append("listed %r" % s["list"])
if s["refLength"] != s["bins"] or s["bins"] != 4097 or s["block"] != 8192:
    problems.append("ref of %d values for %d bins, block %d" % (s["refLength"], s["bins"], s["block"]))
for k, value in s["ref"]:
    g = math.log2(max(k * s["sampleRate"] / 8192.0, 20.0) / 1000.0)
    wanted = f32(-58.0 - 3.0 * g + 0.6 * g)
    if abs(value - wanted) > 1e-4:
        problems.append("bin %d: %r dB, the curve gives %r" % (k, value, wanted))
if m["refSource"] != "snapshot" or abs(m["refRms"] - f32(0.17)) > 1e-9 or abs(m["refPeak"] - f32(0.79)) > 1e-9:
    problems.append("meters %r" % m)
print("; ".join(problems) if problems else "%s run: Sim reference B active, %d bins on the curve (%.2f dB at bin 0), meters %s %.2f/%.2f"
      % (run, len(s["ref"]), s["ref"][0][1], m["refSource"], m["refRms"], m["refPeak"]))
sys.exit(1 if problems else 0)
PY
}

# Closes the window and waits for the application to end with code 0.
close_and_wait() {
    close_window
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then fail "The application did not quit within 10 s of the close request."; fi
    wait "$pid"
    local code=$?
    pid=
    [ "$code" -eq 0 ] || fail "The application exited with code $code."
}

# First run: write, choose, see.
join_probe "$mine/standalone_snapshots_probe.js"
start_probed_application "$probe_script"
written=$(wait_step written 60) || fail "The simulated references were not written."
echo "$written"
wait_step chosen 20 >/dev/null || fail "The reference was not chosen."
shown=$(wait_step shown 30) || fail "No spectrum and meters events carried Sim reference B."
check_shown "$shown" first || fail "The events did not show Sim reference B."
ls "$snapshots"
[ -f "$snapshots/Sim reference A.json" ] && [ -f "$snapshots/Sim reference B.json" ] || fail "The snapshot files are not in $snapshots."
expect_quiet_console
close_and_wait

# After a restart the saved state chooses it again and it is loaded again.
printf 'window.__tessivaSnapshotRun = "restart";\n' >"$home/restart.js"
join_probe "$home/restart.js" "$mine/standalone_snapshots_probe.js"
mv "$log" "$home/first.log"
start_probed_application "$probe_script"
shown=$(wait_step shown 60) || fail "After the restart no events carried Sim reference B."
check_shown "$shown" restart || fail "After the restart the events did not show Sim reference B."
expect_quiet_console
close_window
expect_clean_exit "echo closed cleanly"
