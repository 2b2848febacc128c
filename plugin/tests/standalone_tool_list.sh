#!/usr/bin/env bash
# The standalone application's own page offers the model its whole tool
# list: the first request of a turn at the fake Anthropic service carries the
# declarations in the declared order, and the fake OpenAI service gets the
# same names as functions.
#
# Test seams used (none is a user setting): TESSIVA_WEBVIEW_TEST_SCRIPT runs
# web/tests/fakes/pageToolList.js in the page before the page's own scripts,
# with the fakes' addresses put in front of it; the page's probe hook hands
# it the engines, the page's tool list and the setter of the providers'
# addresses, which takes loopback addresses only.
set -u
app=$1
shot=$2
node=$3
fakes=$4

source "$(dirname "$0")/standalone_lib.sh"
require_display
make_temporary_home
hold_display "$shot"
serve_fake_providers "$node" "$fakes/serveToolList.js"
{
    printf 'window.tessivaFakeAddresses = { anthropic: "%s", openai: "%s" };\n' "$anthropic" "$openai"
    cat "$fakes/pageToolList.js"
} >"$home/probe.js"

start_application_with_page_script "$home/probe.js"
await_page_report tessiva-tool-list
echo "$page_report" >"$home/report.json"

echo "$home/report.json" >&3
wait "$probe_pid"
verdict=$?
probe_pid=
sed -n '/^ready$/,$p' "$home/fakes.out" | tail -n +2
if [ "$verdict" -ne 0 ]; then
    echo "The page's report: $(cat "$home/report.json")"
    exit 1
fi

close_window
expect_clean_exit "echo closed cleanly"
