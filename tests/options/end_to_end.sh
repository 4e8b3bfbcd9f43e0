#!/usr/bin/env bash
# The options program as a player uses it, on a virtual X server, by the pointer and by keys: it
# starts in a copy of the demo game folder and lists the size the server reports, in a list without
# a scroll bar; clicks on a size, the switches and OK, or keys, change proData.xml; Escape, Cancel
# and the close box leave it alone; the direction keys move the focus within a group and the
# default button follows the focus, on the screen too; Shift held in from another client's window
# counts as down, and an inactive dialog shows no focus until it is active again; a settings file
# that cannot be read is said so and kept, and so is one the player made read-only, its mode kept
# too; the message box of a failed save takes the activation and gives it back. The dialog opens
# centred, stays where it is moved, and, under a window manager, stays minimized until restored.
# Then, on a machine described to the Direct3D stand-in with 22 sizes, the first and the last
# size are reached by keys and by the wheel and chosen by a click after scrolling, with the list's
# scroll bar shown, and Home after the wheel shows the first line again. Every way out of the
# program ends it with status 0 and leaves no Qt object to the exit (a copy of the program with a
# probe tells). The dialog's window stays on the screen while the player works in it. Saves a
# screenshot of the dialog on each machine.
# Nothing waits for a fixed time: each wait is for what the step needs, bounded in time. Input
# goes out at a player's pace once the dialog is on the screen: the program carries out what
# arrives while it is busy when it gets to it, in order. A failure says what it saw: the program's
# exit status, a screenshot of the screen and the last lines of the program's message trace.
#   end_to_end.sh <program> <program with the exit probe> <close_window> <demo folder>
#                 <screenshot file> <adapter description with 22 sizes>
set -euo pipefail
program=$1 probe_program=$2 close_window=$3 demo=$4 screenshot=$5 many_sizes=$6
source "$(dirname "$0")/e2e_session.sh"

# Left alone, the program sleeps: over 10 s it uses no CPU (a tick at most, for what the server
# sends it). Then Escape leaves the file as it was. The one size fits in the list, which shows no
# scroll bar: its lines reach its right edge.
start
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
import -window "$window" "$screenshot"
list_without_bar || fail "the list of one size shows a scroll bar"
before=$(cpu_ticks)
sleep 10
used=$(($(cpu_ticks) - before))
((used <= 1)) || fail "the program left alone used $used clock ticks of CPU in 10 s"
keys Escape
expect_file "$shipped" "Escape"

# The list holds the one size the server reports: a click on it (the stored 1024 x 768 is not
# offered), on both switches that are off or on, and on OK.
start
click "$(line_at 0)" "$cursor_box" "$intro_box" "$ok_button"
ends_well "clicks on a size, two switches and OK"
expect_file "$(expected_after "$chosen_1280" -e 's/"HWCursor" value="false"/"HWCursor" value="true"/' \
    -e 's/"Intro" value="true"/"Intro" value="false"/')" "Clicks on a size, two switches and OK"

# The same by keys, typed ahead. Tab order: OK, Cancel, Intro, the list, the two other switches.
start
keys Tab Tab Tab Down Tab space Return
expect_file "$(expected_after "$chosen_1280" -e 's/"HWCursor" value="false"/"HWCursor" value="true"/')" "Keys"

# The direction keys move the focus within a group, as on Windows: Down from "Hardware cursor" goes
# to "Hardware sound", which Space turns over; Return then presses OK, the default button again.
start
keys Tab Tab Tab Tab Down space Return
expect_file "$(expected_after 's/"HWSound" value="true"/"HWSound" value="false"/')" "Down from a switch and Space"

# Right on OK goes to Cancel, the next button of its group, which becomes the default: Return cancels.
start
keys Right Return
expect_file "$shipped" "Right on OK and Return"

# The default button follows the focus: after Tab to Cancel, Cancel is drawn as the default (its
# frame in the highlight's blue) and OK as a plain button (grey), until the focus leaves the buttons.
# Places on the top edge of the buttons' frames.
ok_frame="306 320" cancel_frame="225 320"
default_on() { [ "$(pixel_at $1)" == "#26709E" ]; }
plain_on() { [ "$(pixel_at $1)" == "#ABABAB" ]; }
cancel_is_default() { default_on "$cancel_frame" && plain_on "$ok_frame"; }
ok_is_default() { default_on "$ok_frame" && plain_on "$cancel_frame"; }
start
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
ok_is_default || fail "OK is not drawn as the default button at the start"
press Tab
wait_until "$patience" cancel_is_default || fail "after Tab to Cancel, Cancel is not drawn as the default button"
import -window "$window" "${screenshot%.png}_cancel_default.png"
press Tab
wait_until "$patience" ok_is_default || fail "with the focus on a switch, OK is not drawn as the default button"
keys Escape
expect_file "$shipped" "Escape after the focus went over the buttons"

# Space held on "Hardware cursor" for a second and a half, the server repeating it: the box is
# clicked once, when the key comes up.
clicks_on_cursor_box() { grep -cE ' send +[^ ]+ WM_COMMAND 0x3ef ' "$ZORVAN_TRACE_MESSAGES" || true; }
cursor_box_clicked() { (($(clicks_on_cursor_box) >= 1)); }
start
press Tab Tab Tab Tab
xdotool windowfocus --sync "$window" keydown space sleep 1.5 keyup space 2>/dev/null || true
wait_until "$patience" cursor_box_clicked || fail "Space held on a switch clicked nothing"
repeats=$(grep -cE ' get +[^ ]+ WM_KEYDOWN 0x20 0x4' "$ZORVAN_TRACE_MESSAGES" || true)
((repeats > 0)) || fail "the server did not repeat the held Space"
keys Return
clicks=$(clicks_on_cursor_box)
((clicks == 1)) || fail "Space held on a switch clicked it $clicks times"
expect_file "$(expected_after 's/"HWCursor" value="false"/"HWCursor" value="true"/')" "Space held on a switch"

# Shift pressed in the dialog and let go in another client's window (as Shift+Alt+Tab does): back in
# the dialog, Shift is up. Tab from OK goes forwards to Cancel, which Space clicks; a Shift left
# down would send Tab backwards to a switch, which Space would turn over, leaving the program on.
other_client() {
    other=$(xdotool search --all --onlyvisible --name '^zorvan_other_client$' 2>/dev/null | head -1 || true)
    [ -n "$other" ]
}
xev -name zorvan_other_client -geometry 200x100+900+600 >/dev/null 2>&1 &
other_pid=$!
wait_until "$patience" other_client || fail "the other client's window did not appear"
start
xdotool windowfocus --sync "$window" keydown shift 2>/dev/null || true
xdotool windowfocus --sync "$other" keyup shift 2>/dev/null || true
keys Tab space
expect_file "$shipped" "Shift let go in another window, then Tab and Space"

# Shift pressed while the other client's window has the keyboard and still held as the dialog gets
# it counts as down there: Tab from OK goes backwards to "Hardware sound", which Space turns over.
# Counted as up, Tab would go forwards to Cancel, which Space would click.
start
xdotool windowfocus --sync "$other" keydown shift 2>/dev/null || true
xdotool windowfocus --sync "$window" key Tab keyup shift 2>/dev/null || true
keys space Return
expect_file "$(expected_after 's/"HWSound" value="true"/"HWSound" value="false"/')" \
    "Shift held in from another window, then Tab, Space and Return"

# With the other client's window active the dialog shows no focus cue: "Intro movie", which has the
# focus, looks as it did before it had it. Active again, the dialog gives it its focus back, and
# Space turns it over.
intro_picture() { import -window "$window" -crop 200x18+150+181 -depth 8 rgb:- 2>/dev/null | md5sum; }
intro_looks() { [ "$(intro_picture)" == "$1" ]; }
start
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
unfocused=$(intro_picture)
press Tab Tab
wait_until "$patience" pixels_changed_at intro_picture "$unfocused" || fail "Intro movie shows no focus after two Tabs"
focused=$(intro_picture)
xdotool windowfocus --sync "$other" 2>/dev/null || true
wait_until "$patience" intro_looks "$unfocused" || fail "the inactive dialog still shows the focus on Intro movie"
import -window "$window" "${screenshot%.png}_inactive.png"
xdotool windowfocus --sync "$window" 2>/dev/null || true
wait_until "$patience" intro_looks "$focused" || fail "the dialog active again does not show the focus on Intro movie"
keys space Return
expect_file "$(expected_after 's/"Intro" value="true"/"Intro" value="false"/')" \
    "Another window active, the dialog active again, then Space and Return"
kill "$other_pid" 2>/dev/null || true

# Alt+F4 closes the dialog as Cancel does.
start
keys alt+F4
expect_file "$shipped" "Alt+F4"

# Clicks that change everything, then Cancel: nothing is written.
start
click "$(line_at 0)" "$cursor_box" "$sound_box" "$intro_box" "$cancel_button"
ends_well "clicks, then Cancel"
expect_file "$shipped" "Cancel"

# A settings file with every kind of include that would make the load run away, hang or crash:
# the file itself, ten times over, a cycle of two files, a chain deeper than 8, a device, a FIFO
# and a folder. The dialog still opens at once.
fresh_game
configs="$work/game/Configs"
drive() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }
include() { printf '<include file="%s" />' "$(drive "$1")"; }
attributeFile() { printf '<root><object name="%s">%s</object></root>' "$1" "$2" >"$configs/$1.xml"; }
attributeFile other "$(include "$configs/proData.xml")"
for level in $(seq 12); do attributeFile "level$level" "$(include "$configs/level$((level + 1)).xml")"; done
mkfifo "$configs/pipe.xml"
includes=$(for _ in $(seq 10); do include "$configs/proData.xml"; done
    include "$configs/other.xml"; include "$configs/level1.xml"; include /dev/zero
    include "$configs/pipe.xml"; include "$configs")
text=$(settings) top='<object name="Profile">'
printf '%s%s%s%s' "${text%%"$top"*}" "$top" "$includes" "${text#*"$top"}" >"$configs/proData.xml"
written=$(settings)
launch
keys Escape
expect_file "$written" "Escape with runaway includes"

# Starts the program on the game folder as it is, changes a switch and clicks OK on a settings
# file it cannot save: a message box says the choices were not saved (saved as the picture given,
# if any), Return closes it, the dialog stays open, and Cancel ends the program.
ok_refused() {
    launch
    click "$cursor_box" "$ok_button"
    wait_until "$patience" message_box_shown || fail "OK on the $1 file showed no message"
    [ -z "${2:-}" ] || import -window "$box" "$2"
    type_into "$box" Return
    wait_until "$patience" message_box_gone || fail "the message on the $1 file did not go"
    program_ended && fail "OK on the $1 file ended the program"
    click "$cancel_button"
    ends_well "OK, the message and Cancel on the $1 file"
}

# Settings files that cannot be read, cut short or saved by a text editor as UTF-16: OK shows a
# message box that says the choices were not saved, the dialog stays open, and Cancel ends the
# program. The file keeps its bytes.
# A settings file that is not there is not made either.
printf '%s' "$shipped" | head -c 300 >"$work/cut.xml"
{ printf '\xFF\xFE'; printf '%s' "$shipped" | iconv -f UTF-8 -t UTF-16LE; } >"$work/utf16.xml"
for kind in missing cut utf16; do
    fresh_game
    if [ "$kind" == missing ]; then
        rm "$work/game/Configs/proData.xml"
    else
        cp "$work/$kind.xml" "$work/game/Configs/proData.xml"
    fi
    picture=
    [ "$kind" == cut ] && picture=${screenshot%.png}_unreadable.png
    ok_refused "$kind" "$picture"
    if [ "$kind" == missing ]; then
        [ ! -e "$work/game/Configs/proData.xml" ] || fail "OK without a settings file made one"
    else
        cmp -s "$work/$kind.xml" "$work/game/Configs/proData.xml" || fail "the $kind file was changed"
    fi
done

# Every way out ends the program with status 0, and no Qt object outlives main. The copy with
# the probe ends with status 70 when one does.
fresh_game
launch "$probe_program"
click "$ok_button"
ends_well "OK"
launch "$probe_program"
click "$cancel_button"
ends_well "Cancel"
launch "$probe_program"
keys Escape
launch "$probe_program"
"$close_window" "$window"
ends_well "the close box"
# A save that fails (a folder, not empty, stands where the new text is written first), its
# message, then Cancel.
mkdir -p "$work/game/Configs/proData.xml.tmp/blocker"
launch "$probe_program"
click "$ok_button"
wait_until "$patience" message_box_shown || fail "a failed save showed no message"
type_into "$box" Return
wait_until "$patience" message_box_gone || fail "the message of the failed save did not go"
click "$cancel_button"
ends_well "a failed save, its message and Cancel"
rm -rf "$work/game/Configs/proData.xml.tmp"
# A start whose Direct3D runtime fails: the framework's fatal message, then the end.
printf 'runtime unavailable\n' >"$work/no_runtime.d3d9"
(cd "$work/game" && ZORVAN_D3D9_ADAPTERS="$work/no_runtime.d3d9" exec "$probe_program") >"$work/program.log" 2>&1 &
pid=$!
window=
watch_dialog
wait_until "$patience" message_box_shown || fail "a start without Direct3D showed no message"
type_into "$box" Return
ends_well "a start without Direct3D"
# A start without a display says so and ends with status 1.
status=0
(cd "$work/game" && env -u DISPLAY "$probe_program") >"$work/program.log" 2>&1 || status=$?
((status == 1)) && grep -q "no display" "$work/program.log" ||
    fail "a start without a display ended with status $status: $(cat "$work/program.log")"
expect_file "$shipped" "The ways out"

# A settings file the player made read-only (no write permission for anyone) is not replaced, even
# by the superuser: OK shows the message box, the dialog stays open, and the file keeps its bytes
# and its mode; no temporary file is left beside it.
fresh_game
chmod a-w "$work/game/Configs/proData.xml"
read_only_mode=$(stat -c %a "$work/game/Configs/proData.xml")
ok_refused read-only
expect_file "$shipped" "OK on a read-only file"
mode=$(stat -c %a "$work/game/Configs/proData.xml")
[ "$mode" == "$read_only_mode" ] || fail "OK on a read-only file changed its mode from $read_only_mode to $mode"
[ ! -e "$work/game/Configs/proData.xml.tmp" ] || fail "OK on a read-only file left a temporary file"

# A message box takes the activation. With the box of a failed save up (a folder stands where the
# new text is written first), the dialog shows no focus cue on OK, which had the focus, and OK, still
# under the pointer that clicked it, is not lit: it looks as it does while another client's window is
# active. Once the box is gone, the dialog has the keyboard again, with the focus back on OK: Tab,
# typed with no window given the keyboard first, goes to Cancel, whose Return ends the program and
# leaves the file as it was (Return on OK would fail to save again and bring the box back).
ok_picture() { import -window "$window" -crop 75x26+276+320 -depth 8 rgb:- 2>/dev/null | md5sum; }
ok_looks() { [ "$(ok_picture)" == "$1" ]; }
xev -name zorvan_other_client -geometry 200x100+900+600 >/dev/null 2>&1 &
other_pid=$!
wait_until "$patience" other_client || fail "the other client's window did not appear"
fresh_game
mkdir -p "$work/game/Configs/proData.xml.tmp/blocker"
launch
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
xdotool mousemove 1100 900 windowfocus --sync "$window" 2>/dev/null || true
focused=$(ok_picture)
xdotool windowfocus --sync "$other" 2>/dev/null || true
wait_until "$patience" pixels_changed_at ok_picture "$focused" || fail "the inactive dialog still shows the focus on OK"
inactive=$(ok_picture)
xdotool windowfocus --sync "$window" 2>/dev/null || true
wait_until "$patience" ok_looks "$focused" || fail "the dialog active again does not show the focus on OK"
click "$ok_button"
wait_until "$patience" message_box_shown || fail "a failed save showed no message"
wait_until "$patience" ok_looks "$inactive" || fail "with the message box up, OK shows the focus or is lit"
import -window "$window" "${screenshot%.png}_message_box.png"
type_into "$box" Return
wait_until "$patience" message_box_gone || fail "the message of the failed save did not go"
xdotool key --delay 80 Tab Return 2>/dev/null || true
ends_well "Tab and Return after the box of a failed save"
expect_file "$shipped" "Tab and Return after the box of a failed save"
rm -rf "$work/game/Configs/proData.xml.tmp"
kill "$other_pid" 2>/dev/null || true

# The dialog opens centred on the screen, all of which is work area without a window manager. The
# window system counts a frame round the dialog, 3 pixels a side with a caption of 20 above, which
# only a window manager draws: the gaps on either side differ by that much, give or take the odd
# pixel of the halving. Moved by another program (xdotool), then Tab and a click: the dialog stays
# where it was put, the program hears of the move, and the click lands on the switch under the
# pointer.
# The dialog's window on the screen: its client area's top-left corner, width and height.
geometry() {
    xwininfo -id "$window" 2>/dev/null |
        sed -n -e 's/ *Absolute upper-left [XY]: *//p' -e 's/ *Width: *//p' -e 's/ *Height: *//p' | paste -sd' '
}
place() { geometry | cut -d' ' -f1,2; }
placed_at() { [ "$(place)" == "$1" ]; }
start
read -r x y width height <<<"$(geometry)"
dx=$(((1280 - x - width) - x)) dy=$(((1024 - y - height) - y))
((dx >= 6 && dx <= 7 && dy >= 26 && dy <= 27)) || fail "the dialog opened at $x, $y, not centred on the screen"
xdotool windowmove "$window" 100 60 2>/dev/null || true
wait_until "$patience" placed_at "100 60" || fail "xdotool could not move the dialog to 100, 60: it is at $(place)"
press Tab
click "$cursor_box"
wait_until "$patience" cursor_box_clicked || fail "the click on the moved dialog's switch did not land"
placed_at "100 60" || fail "the moved dialog went back to $(place) after Tab and a click"
# The program heard of the move: WM_MOVE with its client area's new place, 3 and 23 pixels in from
# the frame's corner, 103, 83.
grep -qE ' send +[^ ]+ WM_MOVE 0 0x530067 ' "$ZORVAN_TRACE_MESSAGES" || fail "the program did not hear of the move"
click "$ok_button"
ends_well "a move, Tab, a click on a switch and OK"
expect_file "$(expected_after 's/"HWCursor" value="false"/"HWCursor" value="true"/')" "A move, Tab and a click"

# With a window manager (openbox, started for this part alone): the dialog is moved by it, then
# minimized by another program's request (the dialog has no minimize box). It stays minimized while
# the program goes on: a move of the minimized window reaches the program, and the window is still
# minimized after it. Restored, the dialog is where it was put and gives the focus back to the control
# that had it: Space turns over "Intro movie", which two Tabs had reached before.
window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
minimized() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
shown_normal() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }
minimize_taken() { grep -qE ' send +[^ ]+ WM_SIZE 0x1 ' "$ZORVAN_TRACE_MESSAGES"; }
moves_taken() { grep -cE ' send +[^ ]+ WM_MOVE ' "$ZORVAN_TRACE_MESSAGES" || true; }
more_moves_taken() { (($(moves_taken) > $1)); }
place_changed() { [ "$(place)" != "$1" ]; }
window_manager_ended() { ! kill -0 "$window_manager" 2>/dev/null; }
openbox >"$work/openbox.log" 2>&1 &
window_manager=$!
wait_until "$patience" window_manager_runs || fail "openbox did not start: $(cat "$work/openbox.log")"
start
press Tab Tab
before=$(place)
xdotool windowmove "$window" 200 100 2>/dev/null || true
wait_until "$patience" place_changed "$before" || fail "openbox did not move the dialog"
read -r x y <<<"$(place)"
xdotool windowminimize "$window" 2>/dev/null || true
wait_until "$patience" minimize_taken || fail "the program did not take the minimize"
moves=$(moves_taken)
# Moved 40 pixels right and 20 down while minimized (where a minimized window is, X does not say).
xdotool windowmove "$window" 240 120 2>/dev/null || true
wait_until "$patience" more_moves_taken "$moves" || fail "the program did not take the move of its minimized window"
minimized || fail "the minimized dialog did not stay minimized"
put="$((x + 40)) $((y + 20))"
xdotool windowactivate "$window" 2>/dev/null || true
wait_until "$patience" shown_normal || fail "the minimized dialog was not restored"
# Openbox shows the window growing from its icon: it ends where it was put.
wait_until "$patience" placed_at "$put" || fail "the restored dialog is at $(place), not where it was put, $put"
# The minimize took the window off the screen once: the count starts again.
watch_dialog
keys space Return
expect_file "$(expected_after 's/"Intro" value="true"/"Intro" value="false"/')" \
    "A move, a minimize and a restore by the window manager, then Space and Return"
kill "$window_manager" 2>/dev/null || true
wait_until "$patience" window_manager_ended || fail "openbox did not end"

# The machine with 22 sizes; the demo stores the first, 1024 x 768.
export ZORVAN_D3D9_ADAPTERS=$many_sizes
store_last='s/"DisplayModeHeight" value="768"/"DisplayModeHeight" value="2160"/;'
store_last+='s/"DisplayModeWidth" value="1024"/"DisplayModeWidth" value="3840"/'
stored_size() {
    local width height
    width=$(settings | sed -n 's/.*"DisplayModeWidth" value="\([0-9]*\)".*/\1/p')
    height=$(settings | sed -n 's/.*"DisplayModeHeight" value="\([0-9]*\)".*/\1/p')
    echo "${width}x$height"
}
expect_size() { [ "$(stored_size)" == "$1" ] || fail "$2 wrote $(stored_size), not $1"; }

start
keys Tab Tab Tab End Return
expect_size 3840x2160 "End on the list"

# Right in the list chooses the next size, as Down does; the list of 22 sizes shows its scroll bar.
start
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
list_without_bar && fail "the list of 22 sizes shows no scroll bar"
keys Tab Tab Tab Right Return
expect_size 1152x864 "Right on the list"

# Alt with a digit on the list is no typed digit: no control has it as its mnemonic, and the list
# keeps the stored first size, which OK writes back.
start
keys Tab Tab Tab alt+3 Return
expect_size 1024x768 "Alt+3 on the list"

# The stored last size is shown at the bottom, the thumb at the end of the track; Shift+Tab
# from OK puts the focus on "Hardware sound acceleration", which shows it.
pixels() { import -window "$window" rgb:- 2>/dev/null | md5sum; }
pixels_changed() { [ "$(pixels)" != "$1" ]; }
start "$store_last"
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
before=$(pixels)
press shift+Tab
wait_until "$patience" pixels_changed "$before" || fail "Shift+Tab showed nothing"
long_list_shot=${screenshot%.png}_long_list.png
import -window "$window" "$long_list_shot"
keys shift+Tab shift+Tab Home Return
expect_size 1024x768 "Home on the list"

start
turn_wheel 5 4
click "$(line_at 9)" "$ok_button"
ends_well "the wheel down, a click on the bottom line and OK"
expect_size 3840x2160 "The wheel down and a click on the bottom line"

start "$store_last"
turn_wheel 4 4
click "$(line_at 0)" "$ok_button"
ends_well "the wheel up, a click on the top line and OK"
expect_size 1024x768 "The wheel up and a click on the top line"
# Home after the wheel shows the first line, which is selected already: the list looks as it did
# before the wheel turned it away.
list_lines_picture() { import -window "$window" -crop 100x130+25+138 -depth 8 rgb:- 2>/dev/null | md5sum; }
list_lines_look() { [ "$(list_lines_picture)" == "$1" ]; }
start
wait_until "$patience" dialog_drawn || fail "the dialog was not drawn"
unfocused=$(list_lines_picture)
press Tab Tab Tab
wait_until "$patience" pixels_changed_at list_lines_picture "$unfocused" || fail "the list shows no focus after three Tabs"
first_lines=$(list_lines_picture)
turn_wheel 5 4
wait_until "$patience" pixels_changed_at list_lines_picture "$first_lines" || fail "the wheel did not scroll the list"
press Home
wait_until "$patience" list_lines_look "$first_lines" || fail "Home after the wheel did not show the first line"
keys Return
expect_size 1024x768 "Home after the wheel"

# The list's lower scroll arrow held down scrolls it on until its end shows: the bottom line is
# then the last size, which a click chooses.
# 12 lines to the end, and two more to be sure: those change nothing.
scrolled_past_the_end() { (($(grep -cE ' send +[^ ]+ WM_VSCROLL 0x1 ' "$ZORVAN_TRACE_MESSAGES" || true) >= 14)); }
lower_arrow="133 272"
start
xdotool mousemove --window "$window" $lower_arrow mousedown 1 2>/dev/null || true
wait_until "$patience" scrolled_past_the_end || fail "the lower arrow held did not scroll on"
xdotool mouseup 1 2>/dev/null || true
click "$(line_at 9)" "$ok_button"
ends_well "the lower arrow held, a click on the bottom line and OK"
expect_size 3840x2160 "The lower arrow held and a click on the bottom line"

# A drag from one line to another, the button held: the second is chosen.
start
xdotool mousemove --window "$window" $(line_at 1) mousedown 1 sleep 0.15 mousemove --window "$window" $(line_at 3) \
    sleep 0.15 mousemove --window "$window" $(line_at 4) sleep 0.15 mouseup 1 2>/dev/null || true
click "$ok_button"
ends_well "a drag from one line to another and OK"
expect_size 1280x960 "A drag from the second line to the fifth"
echo "end-to-end: passed; screenshots in $screenshot, ${screenshot%.png}_cancel_default.png," \
    "${screenshot%.png}_inactive.png, ${screenshot%.png}_unreadable.png, ${screenshot%.png}_message_box.png" \
    "and $long_list_shot"
