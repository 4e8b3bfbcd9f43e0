#!/usr/bin/env bash
# Runs a dialog program on the X server of this session, waits for its window (named by
# the second argument), presses Escape in it and expects the program to end with status 0.
# Escape is pressed again every half second, and the window looked up again each time, since
# a window can be found before it takes keys, or be replaced while it is placed on the screen.
set -u
program=$1
title=$2
"$program" &
pid=$!
visibleWindow() {
    xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1
}
window=
for _ in $(seq 1 200); do
    window=$(visibleWindow)
    [ -n "$window" ] && break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "no window named $title appeared" >&2
    kill "$pid" 2>/dev/null
    exit 1
fi
for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || break
    window=$(visibleWindow)
    [ -n "$window" ] && xdotool key --window "$window" Escape >/dev/null 2>&1
    sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end on Escape" >&2
    kill "$pid"
    exit 1
fi
wait "$pid"
