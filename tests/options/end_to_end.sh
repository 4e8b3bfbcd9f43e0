#!/usr/bin/env bash
# The options program as a player uses it, on a virtual X server: it starts in a copy of the demo
# game folder, lists the size the server reports, and keys pressed in it change proData.xml
# (a size, a box, Enter) or leave it alone (Escape); settings files with runaway includes open it
# as promptly. Then, on a machine described to the Direct3D stand-in with 22 sizes, the first and
# the last size are reached by keys and by the wheel and chosen by a click after scrolling. Saves a
# screenshot of the dialog on each machine.
#   end_to_end.sh <program> <demo folder> <screenshot file> <adapter description with 22 sizes>
set -euo pipefail
program=$1 demo=$2 screenshot=$3 many_sizes=$4
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A server with one screen size, the only mode it reports. It picks a free display number
# itself and writes it once it takes connections, so no other server can race us for it. It
# does not reset when its last client leaves, which it does between every two steps here: a
# client that connects while it resets may fail to connect.
exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
server=$!
number=
read -r -t 30 number <&"$ready" || true
exec {ready}<&-
[ -n "$number" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: the virtual X server did not start" >&2; exit 1; }
export DISPLAY=:$number

# No documents folder of the player: the program edits the folder's own Configs\proData.xml.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset ZORVAN_D3D9_ADAPTERS XDG_DOCUMENTS_DIR

# A failure says whether the X server still runs, with its log, so that a server that went away
# is told apart from a program that could not reach it.
fail() {
    echo "FAIL: $*" >&2
    if kill -0 "$server" 2>/dev/null; then echo "the X server on :$number still runs" >&2
    else echo "the X server on :$number has ended; its log:" >&2; cat "$work/xvfb.log" >&2; fi
    exit 1
}

# A fresh copy of the demo folder.
fresh_game() {
    rm -rf "$work/game"
    cp -r "$demo" "$work/game"
}

# Starts the program in a fresh copy of the demo folder, its settings first edited by the sed
# script given, if any, and waits for its dialog.
start() {
    fresh_game
    [ $# -eq 0 ] || sed -i -e "$1" "$work/game/Configs/proData.xml"
    launch
}

# Starts the program in the game folder as it is and waits for its dialog.
launch() {
    (cd "$work/game" && exec "$program") >"$work/program.log" 2>&1 &
    pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Quorthal$' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no dialog appeared: $(cat "$work/program.log")"
    sleep 0.3
}

# Sends keys to the dialog and waits for the program to end. The release of a key whose press
# closed the dialog finds no window: xdotool's complaint about it is expected; whether the keys
# arrived shows in the program's end and in the file.
keys() {
    xdotool key --window "$window" --delay 150 "$@" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after: $*"
    wait "$pid" || fail "the program failed: $(cat "$work/program.log")"
}

settings() { cat "$work/game/Configs/proData.xml"; }
shipped=$(cat "$demo/Configs/proData.xml")

# Escape leaves the file as it was.
start
import -window "$window" "$screenshot"
keys Escape
[ "$(settings)" == "$shipped" ] || fail "Escape changed the file"

# The list holds the one size the server reports; select it (the stored 1024 x 768 is not
# offered), tick "Hardware cursor" and press Enter. Tab order: OK, Cancel, Intro, the list, ...
start
keys Tab Tab Tab Down Tab space Return
expected=$(printf '%s' "$shipped" | sed -e 's/"DisplayModeHeight" value="768"/"DisplayModeHeight" value="1024"/' \
    -e 's/"DisplayModeWidth" value="1024"/"DisplayModeWidth" value="1280"/' \
    -e 's/"HWCursor" value="false"/"HWCursor" value="true"/')
[ "$(settings)" == "$expected" ] || { diff <(settings) <(printf '%s' "$expected") >&2; fail "Enter wrote another file"; }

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
[ "$(settings)" == "$written" ] || fail "Escape changed the file with runaway includes"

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
# Keys that leave the dialog open.
press() { xdotool key --window "$window" --delay 100 "$@"; sleep 0.3; }
# The list's client area starts at 25, 138 of the dialog's; its lines are 13 pixels high.
click_line() { xdotool mousemove --window "$window" 60 $((138 + 13 * $1 + 6)) click 1; sleep 0.3; }
# Button 4 turns the wheel away from the player, 5 towards.
turn_wheel() { xdotool mousemove --window "$window" 60 200 click --repeat "$2" --delay 50 "$1"; sleep 0.3; }

start
keys Tab Tab Tab End Return
expect_size 3840x2160 "End on the list"

# The stored last size is shown at the bottom, the thumb at the end of the track; Shift+Tab
# from OK puts the focus on "Hardware sound acceleration".
start "$store_last"
press shift+Tab
long_list_shot=${screenshot%.png}_long_list.png
import -window "$window" "$long_list_shot"
keys shift+Tab shift+Tab Home Return
expect_size 1024x768 "Home on the list"

start
turn_wheel 5 4
click_line 9
keys Return
expect_size 3840x2160 "The wheel down and a click on the bottom line"

start "$store_last"
turn_wheel 4 4
click_line 0
keys Return
expect_size 1024x768 "The wheel up and a click on the top line"
echo "end-to-end: passed; screenshots in $screenshot and $long_list_shot"
