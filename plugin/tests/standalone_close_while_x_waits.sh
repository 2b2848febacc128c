#!/usr/bin/env bash
# A close request that reaches the application while its message thread waits
# on the X server still closes it. The X server is held still for a moment
# while the editor's tick waits on it and a close request queues behind; when
# the server goes on, the request can arrive inside the editor's round trip,
# where Xlib keeps it in its queue without waking the framework's loop.
# Eight rounds make that order all but certain at least once; every round
# must end the application.
#
# Needs the Xvfb of this display as a process of this machine (./test.sh runs
# one): it is paused with SIGSTOP.
set -u
app=$1
shot=$2
rounds=8

source "$(dirname "$0")/standalone_lib.sh"
require_display
server=$(pgrep -x Xvfb -a | awk -v d="${DISPLAY}" '{ for (i = 2; i <= NF; ++i) if ($i == d) { print $1; exit } }')
if [ -z "$server" ]; then
    echo "No Xvfb process serves $DISPLAY here: this test pauses one."
    exit 77
fi

for round in $(seq 1 $rounds); do
    (
        make_temporary_home
        hold_display "$shot"
        start_application
        "$shot" wait-page Tessiva 60000 >/dev/null || fail "Round $round: the window never showed the page."
        # Paused by a process of its own, so the server goes on whatever becomes of this one.
        (kill -STOP "$server"; sleep 0.4; kill -CONT "$server") &
        pauser=$!
        # The close is asked only once the server is really stopped.
        for _ in $(seq 1 200); do [ "$(ps -o state= -p "$server")" = T ] && break; sleep 0.005; done
        "$shot" close Tessiva &
        closer=$!
        wait "$pauser" # meanwhile the editor's tick (every 33 ms) asks the server too
        wait "$closer" || fail "Round $round: no viewable window titled Tessiva to close."
        expect_clean_exit
    ) || exit 1
done
echo "Closed in each of $rounds rounds."
