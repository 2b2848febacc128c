#!/usr/bin/env bash
# The standalone application shows the page: its window pictured under Xvfb is
# the page's navy with the page's text on it. Killing the web-view helper
# brings the page back with a new helper, and the application still closes
# cleanly, leaving no helper behind.
set -u
app=$1
shot=$2

source "$(dirname "$0")/standalone_lib.sh"
require_display
make_temporary_home
hold_display "$shot"

start_application

helpers() {
    local child
    for child in $(pgrep -P "$pid"); do
        [ "$(basename "$(readlink "/proc/$child/exe" 2>/dev/null)")" = tessiva-webview-helper ] && echo "$child"
    done
}

# Waits until the window shows the page: mostly the dark blues of the page
# (its panels are lighter shades of its navy), no longer the editor's own
# plain navy fill that covers the window until the page is revealed.
page_shown() {
    local what=$1 stats navy blue
    for _ in $(seq 1 60); do
        if stats=$("$shot" shot Tessiva "$home/$what.ppm" 2>/dev/null); then
            navy=$(echo "$stats" | awk '{print $4}')
            blue=$(echo "$stats" | awk '{print $8}')
            if awk -v n="$navy" -v b="$blue" 'BEGIN { exit !(b > 0.6 && n < 0.5) }'; then
                echo "$what: $stats"
                return 0
            fi
        fi
        sleep 0.5
    done
    echo "$what: the window never showed the page (last picture: ${stats:-none})."
    cat "$log"
    return 1
}

page_shown "first picture" || exit 1

mode=$(stat -c '%a' "$home/.cache/Morvenix/Tessiva" 2>/dev/null)
if [ "$mode" != 700 ]; then
    echo "The web view's data folder is not private to the user (mode ${mode:-missing})."
    exit 1
fi

first=$(helpers)
if [ -z "$first" ]; then
    echo "No web-view helper runs beside the application."
    exit 1
fi
kill -9 $first
for _ in $(seq 1 100); do
    second=$(helpers)
    [ -n "$second" ] && [ "$second" != "$first" ] && break
    sleep 0.1
done
if [ -z "$second" ] || [ "$second" = "$first" ]; then
    echo "No new web-view helper was started after the first was killed."
    cat "$log"
    exit 1
fi
page_shown "after the helper was killed" || exit 1

no_helper_left() {
    for h in $second; do
        if kill -0 "$h" 2>/dev/null; then
            echo "The web-view helper $h outlived the application."
            return 1
        fi
    done
    echo "closed cleanly"
}
close_window
expect_clean_exit no_helper_left
