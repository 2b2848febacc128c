#!/usr/bin/env bash
# The tabs in the standalone's own web view, whose fonts and overlay
# scrollbars chromium does not show. Harmony's side panel scrolled to its end:
# only the list of progressions moves; the search, the style filter and the
# fold button stay where they were and the list (so its scrollbar) starts
# below the fold button. Generate's forms: each row of short choices (the
# Arp's six rates among them) on one line. The window's pictures are kept in the artefact folder.
#
# Test seams used (none is a user setting): TESSIVA_WEBVIEW_CONSOLE puts the
# page's console on standard output and TESSIVA_WEBVIEW_TEST_SCRIPT runs the
# probe that opens the tab and scrolls; an ALSA configuration in the
# temporary HOME gives a null audio device.
set -u
here=$(cd "$(dirname "$0")" && pwd)
probe_tag=tessiva-layout
app=$1
shot=$2
artefacts=$3

source "$here/standalone_lib.sh"
require_display
require_python
make_temporary_home
hold_display "$shot"
clear_artefacts
printf 'pcm.!default {\n    type null\n}\n' >"$home/.asoundrc"

join_probe "$here/standalone_page_layout_probe.js"
start_probed_application "$probe_script"

scrolled=$(wait_step scrolled 60) || fail "The side panel was never scrolled."
picture harmony-side-scrolled
python3 - "$scrolled" <<'PY' || fail "Scrolling moved more than the list."
import json, sys
r = json.loads(sys.argv[1])
problems = []
if r["listScrolled"] < 100: problems.append("the list scrolled only %r px" % r["listScrolled"])
if not r["listAtEnd"]: problems.append("the list did not reach its end")
if r["before"] != r["after"]: problems.append("the fixed parts moved: %r then %r" % (r["before"], r["after"]))
if r["sideScrollTop"] != 0: problems.append("the side panel itself scrolled by %r px" % r["sideScrollTop"])
if r["listTop"] < r["foldBottom"]: problems.append("the list starts at %r, above the fold button's bottom %r" % (r["listTop"], r["foldBottom"]))
print("; ".join(problems) if problems else "only the list scrolled (%d px); search, filter and fold stayed at %r" % (r["listScrolled"], r["after"]))
sys.exit(1 if problems else 0)
PY

rows=$(wait_step generate-form 30) || fail "The Generate tab never showed its form."
picture generate-arp
python3 - "$rows" <<'PY' || fail "A row of choices wrapped in the web view."
import json, sys
r = json.loads(sys.argv[1])
# Rows of short choices (rates, bars, registers) keep one line; a row of long
# words (the ornaments) may wrap, as the form's rows do.
wrapped = [row for row in r["rows"] if row["lines"] > 1 and row["longest"] <= 8]
print("wrapped: %r" % wrapped if wrapped else "rows of short choices on one line: %s" % ", ".join(row["what"] for row in r["rows"] if row["longest"] <= 8))
sys.exit(1 if wrapped else 0)
PY

expect_quiet_console
echo "pictures in $artefacts"
close_window
expect_clean_exit "echo closed cleanly"
