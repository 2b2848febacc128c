#!/usr/bin/env bash
# The standalone application with its test signal on feeds the page: the
# page's own stores hold meters and spectra decoded from the two events, and
# the page logs nothing on its console while it runs.
#
# Test seams used (none is a user setting): the saved state in the
# application's settings file turns the "simulate" parameter on; an ALSA
# configuration in the temporary HOME gives a null audio device, so the audio
# callback runs without sound hardware (it runs unpaced and keeps one core
# busy, hence nice); TESSIVA_WEBVIEW_CONSOLE puts the page's console on
# standard output and TESSIVA_WEBVIEW_TEST_SCRIPT runs the probe script in the
# page before the page's own scripts, where the stores' hook finds it.
set -u
here=$(cd "$(dirname "$0")" && pwd)

source "$here/standalone_lib.sh"
begin_signal_test "$1" "$2" 3
start_probed_application "$here/standalone_events_probe.js"

# The newest report of the stores, two seconds into the page's life, shows
# the test signal everywhere.
check_stores() {
    python3 - "$log" <<'PY'
import json, sys
reports = [line.split("tessiva-stores ", 1)[1] for line in open(sys.argv[1], errors="replace") if "CONSOLE LOG tessiva-stores " in line]
if len(reports) < 4:
    print("%d reports from the page so far" % len(reports)); sys.exit(1)
r = json.loads(reports[-1]); m = r["meters"]; s = r["spectrum"]
problems = []
if not m["rmsL"] > 0.01: problems.append("meters rmsL %r: no signal" % m["rmsL"])
if not m["scopeSignal"] or m["scope"] != 1024: problems.append("scope of %d floats, signal %r" % (m["scope"], m["scopeSignal"]))
if not m["refActive"] or m["waveRef"] != m["wave"] or m["wave"] < 4: problems.append("wave %d, waveRef %d, refActive %r" % (m["wave"], m["waveRef"], m["refActive"]))
if s is None: problems.append("no spectrum in its store")
else:
    if s["avg"] != s["bins"] or s["bins"] != 4097 or s["block"] != 8192: problems.append("avg of %d floats for %d bins, block %d" % (s["avg"], s["bins"], s["block"]))
    if not s["avgHighest"] > -100: problems.append("spectrum at most %r dB: no signal" % s["avgHighest"])
    if s["ref"] != s["bins"] or s["spaceL"] != s["bins"]: problems.append("ref %d, spaceL %d floats" % (s["ref"], s["spaceL"]))
    if s["chroma"] != 12 or s["keyChroma"] != 12: problems.append("chroma %d, key chroma %d" % (s["chroma"], s["keyChroma"]))
print("; ".join(problems) if problems else "stores: " + reports[-1])
sys.exit(1 if problems else 0)
PY
}

ok=
for _ in $(seq 1 80); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "The application ended early."
        cat "$log"
        exit 1
    fi
    if verdict=$(check_stores); then ok=1; break; fi
    sleep 0.5
done
echo "$verdict"
if [ -z "$ok" ]; then
    echo "The page's stores never held the test signal's meters and spectra."
    grep -v "tessiva-stores" "$log" | tail -40
    exit 1
fi

# The page itself logged nothing: no errors, warnings or refused loads.
if grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-stores " | grep -q .; then
    echo "The page wrote to its console:"
    grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-stores "
    exit 1
fi
echo "no console messages from the page"

close_window
expect_clean_exit "echo closed cleanly"
