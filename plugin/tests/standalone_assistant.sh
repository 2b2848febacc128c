#!/usr/bin/env bash
# The page's Assistant in the standalone application's own web view talks to
# fake Anthropic and OpenAI services on loopback: a turn with a round of tool
# calls on each provider, the Anthropic model list and a turn stopped during
# its request. This proves, where producers run it, the page's origin, the
# CORS preflights and the Anthropic client's browser build in the bundle.
#
# Test seams used (none is a user setting): TESSIVA_WEBVIEW_TEST_SCRIPT runs
# web/tests/fakes/pageTurns.js in the page before the page's own scripts,
# with the fakes' addresses put in front of it; the page's probe hook hands
# it the engines and the one setter of the providers' addresses, which takes
# loopback addresses only. TESSIVA_WEBVIEW_CONSOLE puts the page's console,
# where the script reports, on standard output.
set -u
app=$1
shot=$2
node=$3
fakes=$4

source "$(dirname "$0")/standalone_lib.sh"
require_display
make_temporary_home
hold_display "$shot"

# The fakes read the name of the page's report on their standard input.
serve_fake_providers "$node" "$fakes/servePageTurns.js"
{
    printf 'window.tessivaFakeAddresses = { anthropic: "%s", openai: "%s" };\n' "$anthropic" "$openai"
    cat "$fakes/pageTurns.js"
} >"$home/probe.js"

start_application_with_page_script "$home/probe.js"
await_page_report tessiva-assistant
echo "$page_report" >"$home/report.json"

echo "$home/report.json" >&3
wait "$probe_pid"
verdict=$?
probe_pid=
cat "$home/fakes.out" | sed -n '/^ready$/,$p' | tail -n +2
if [ "$verdict" -ne 0 ]; then
    echo "The page's report: $(cat "$home/report.json")"
    exit 1
fi

# The page logged nothing else: no errors, warnings or refused loads.
if grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-assistant " | grep -q .; then
    echo "The page wrote to its console:"
    grep "CONSOLE" "$log" | grep -v "CONSOLE LOG tessiva-assistant "
    exit 1
fi
echo "no other console messages from the page"

close_window
expect_clean_exit "echo closed cleanly"
