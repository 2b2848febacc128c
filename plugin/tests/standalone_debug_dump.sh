#!/usr/bin/env bash
# A debug report from the standalone application and its page: Ctrl+Shift+D
# writes a dump whose screenshot has the window's size and shows the page,
# the note names the three files, Open folder hands that folder to the
# desktop's opener (a recording one along PATH), and a report while the
# window is hidden, as minimised, says it has no picture.
#
# Test seams used (none is a user setting): a recording xdg-open first along
# PATH; an ALSA configuration in the temporary HOME gives a null audio device;
# TESSIVA_WEBVIEW_CONSOLE and TESSIVA_WEBVIEW_TEST_SCRIPT give the probe's
# console lines and run it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
probe_tag=tessiva-dump

source "$here/standalone_lib.sh"
app=$1
shot=$2
artefacts=$3
require_display
make_temporary_home
hold_display "$shot"
clear_artefacts
printf 'pcm.!default {\n    type null\n}\n' >"$home/.asoundrc"
mkdir -p "$home/bin"
cat >"$home/bin/xdg-open" <<SH
#!/bin/sh
printf '%s|' "\$#" "\$@" >>"$home/opened.txt"
echo >>"$home/opened.txt"
SH
chmod +x "$home/bin/xdg-open"
export PATH="$home/bin:$PATH"

join_probe "$here/standalone_debug_dump_probe.js"
start_probed_application "$probe_script"

seen=$(wait_step settings 60) || fail "The settings dialog did not open in the web view."
python3 - "$seen" <<'PY' || fail "The settings dialog is not what it should be in the plug-in."
import json, sys
v = json.loads(sys.argv[1])
problems = []
if v["focused"] != "settings-nav-appearance": problems.append("focus on %r" % v["focused"])
labels = ["Appearance", "Live", "Assistant", "Project", "Layout", "Diagnostics", "About", "Version history"]
if list(v["sections"].values()) != labels: problems.append("sections %r" % v["sections"])
if v["installed"] != ["0.12.0"]: problems.append("installed %r" % v["installed"])
if "RunningAs a plug-in" not in v["facts"] or "FormatStandalone" not in v["facts"]: problems.append("facts %r" % v["facts"])
if not v["debugEnabled"]: problems.append("the debug button is disabled")
print("; ".join(problems) if problems else "settings: %d sections, 0.12.0 installed, %s" % (len(v["sections"]), v["facts"]))
sys.exit(1 if problems else 0)
PY
dumped=$(wait_step dumped 60) || fail "No debug report from Ctrl+Shift+D."
echo "$dumped"
window=$("$shot" shot Tessiva "$home/window.ppm") || fail "No picture of the window."
echo "window: $window"
dir=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["dir"])' "$dumped")
[ -d "$dir" ] || fail "The note names $dir, which is no folder."
case "$dir" in
    "$home/.config/Morvenix/Tessiva/debug/"*-Tessiva*) ;;
    *) fail "The dump went to $dir, not into the debug folder under the instance's name." ;;
esac
shot_stats=$(python3 "$here/png_colours.py" "$dir/screenshot.png") || fail "screenshot.png is no PNG."
echo "screenshot: $shot_stats"
cp "$dir/screenshot.png" "$artefacts/screenshot.png"
python3 - "$dumped" "$window" "$shot_stats" "$dir" <<'PY' || fail "The dump is not what Ctrl+Shift+D should write."
import json, os, sys
note, window, stats, folder = json.loads(sys.argv[1]), sys.argv[2].split(), sys.argv[3].split(), sys.argv[4]
problems = []
if note["text"] != "Saved screenshot.png, state.json, trace.txt": problems.append("note %r" % note["text"])
if stats[1] != window[1]: problems.append("screenshot %s, window %s" % (stats[1], window[1]))
navy, blue = float(stats[3]), float(stats[5])
if not (blue > 0.6 and navy < 0.5): problems.append("the screenshot is not the page: navy %.3f, dark blue %.3f" % (navy, blue))
state = json.load(open(os.path.join(folder, "state.json")))
if state["version"] != "0.12.0" or state["format"] != "Standalone": problems.append("state %r %r" % (state["version"], state["format"]))
if state["page"]["liveConnected"] is not False or "theme" not in state["page"]: problems.append("page %r" % state["page"])
trace = open(os.path.join(folder, "trace.txt"), "rb").read()
if b"page    page ready" not in trace or b"\r\n" not in trace: problems.append("trace %r" % trace[:200])
print("; ".join(problems) if problems else "screenshot %s of the page, note, state and trace as they should be" % stats[1])
sys.exit(1 if problems else 0)
PY

for _ in $(seq 1 100); do [ -s "$home/opened.txt" ] && break; sleep 0.1; done
[ "$(cat "$home/opened.txt" 2>/dev/null)" = "1|$dir|" ] || fail "Open folder started the opener with: $(cat "$home/opened.txt" 2>/dev/null)"
echo "Open folder handed $dir to the opener"

id=$("$shot" hide Tessiva) || fail "No window to hide."
hidden=$(wait_step hidden 60) || fail "No report without a picture while the window was hidden."
echo "$hidden"
"$shot" show "$id"
newest=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["dir"])' "$hidden")
[ ! -e "$newest/screenshot.png" ] || fail "A hidden window still left a screenshot in $newest."

expect_quiet_console
for _ in $(seq 1 50); do "$shot" close Tessiva && break; sleep 0.1; done
expect_clean_exit "echo closed cleanly"
