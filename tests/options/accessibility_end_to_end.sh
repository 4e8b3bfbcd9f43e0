#!/usr/bin/env bash
# The options program as a player who cannot see the screen finds it: on a virtual X server with the
# desktop's accessibility bus switched on, as a screen reader switches it on, the dialog is read
# through the bus as Orca reads it: the dialog, OK the default button with the focus, Cancel, the
# three switches as the settings file has them and the list named by its label, every size the
# machine offers in it and the file's size selected. Left alone, the program uses no CPU. Tab is
# heard as the focus moving to Cancel; a switch's action turns it over; Escape then leaves the file
# as it was. Every wait is bounded in time.
#   accessibility_end_to_end.sh <program> <demo folder> <screenshot file> <adapter description with 22 sizes>
set -euo pipefail
program=$1 demo=$2 screenshot=$3 many_sizes=$4
source "$(dirname "$0")/e2e_session.sh"

# A D-Bus session of its own, started in the run's own environment: the accessibility bus that it
# starts keeps its socket in the run's XDG_RUNTIME_DIR, apart from any other run's on the machine.
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
[ -n "${bus:-}" ] || fail "the D-Bus session did not start"
helpers+=("$bus")
export DBUS_SESSION_BUS_ADDRESS
reader() { /usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$@"; }

reader enable "$patience" || fail "the accessibility bus did not start"
export ZORVAN_D3D9_ADAPTERS=$many_sizes

# The demo stores 1024 x 768, the hardware cursor off, the sound acceleration and the intro on.
start
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
import -window "$window" "$screenshot"
expected_tree="dialog 'Quorthal' active
  push button 'OK' focused default
  push button 'Cancel'
  check box 'Intro movie' checked
  panel ''
  list 'Video mode:'"
for size in "1024 x 768 selected" "1152 x 864" "1280 x 768" "1280 x 800" "1280 x 960" "1280 x 1024" "1360 x 768" \
    "1366 x 768" "1400 x 1050" "1440 x 900" "1600 x 900" "1600 x 1024" "1600 x 1200" "1680 x 1050" "1920 x 1080" \
    "1920 x 1200" "2048 x 1152" "2560 x 1080" "2560 x 1440" "2560 x 1600" "3440 x 1440" "3840 x 2160"; do
    item="    list item '${size% selected}'"
    [ "$size" == "${size% selected}" ] || item+=" selected"
    expected_tree+=$'\n'"$item"
done
expected_tree+="
  label 'Video mode:'
  check box 'Hardware cursor'
  check box 'Hardware sound acceleration' checked
  image ''"
read_tree=$(reader tree "$pid" "$patience") || fail "the dialog could not be read"
[ "$read_tree" == "$expected_tree" ] || {
    diff <(printf '%s\n' "$expected_tree") <(printf '%s\n' "$read_tree") >&2 || true
    fail "the dialog reads otherwise than expected"
}

# Read by a screen reader, the dialog left alone sleeps: over 10 s it uses no CPU (a tick at most).
before=$(cpu_ticks)
sleep 10
used=$(($(cpu_ticks) - before))
((used <= 1)) || fail "the program left alone with the accessibility bus on used $used clock ticks of CPU in 10 s"

reader focus "$pid" "$patience" "push button" Cancel -- xdotool windowfocus --sync "$window" key Tab ||
    fail "Tab was not heard as the focus on Cancel"
reader toggle "$pid" "$patience" "Hardware cursor" || fail "the action of a switch did not toggle it"
keys Escape
expect_file "$shipped" "A switch toggled by its action, then Escape"
echo "accessibility end-to-end: passed; screenshot in $screenshot"
