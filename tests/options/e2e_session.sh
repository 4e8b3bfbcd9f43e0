# The session the options program's end-to-end tests share, sourced by each: a virtual X server
# of its own, a fresh copy of the demo game folder per run, the program started in it and found on
# the screen, the player's input (keys typed through the server, clicks, the wheel), waits bounded
# in time, the settings file compared, and a failure that says what it saw: the program's exit
# status, a screenshot of the screen and the last lines of the program's message trace.
# The caller sets `program` (the program to run), `demo` (the demo game folder) and `screenshot`
# (where pictures go), and `set -euo pipefail`, before sourcing it.
work=$(mktemp -d)
server=
watcher=
# Further processes of the run, which end with it.
helpers=()
cleanup() {
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null || true
    [ ${#helpers[@]} -eq 0 ] || kill "${helpers[@]}" 2>/dev/null || true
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
export ZORVAN_TRACE_MESSAGES="$work/messages.txt"

# The longest wait for the program: generous, since a loaded machine running the sanitizer build
# is slow, and short enough that a hang fails the test within a minute.
patience=50

# Runs a command until it succeeds, for at most the seconds given; fails when the time is up.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# Sets state to whether the program still runs or how it ended.
program_state() {
    if ! program_ended; then
        state="the program still runs"
    else
        local status=0
        wait "$pid" 2>/dev/null || status=$?
        state="the program ended with status $status"
    fi
}

# A failure says what the program did, shows the screen and the program's last messages, and
# whether the X server still runs (with its log when it does not).
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${pid:-}" ]; then
        program_state
        echo "$state; its output:" >&2
        cat "$work/program.log" >&2 || true
    fi
    if kill -0 "$server" 2>/dev/null; then
        echo "the X server on :$number still runs" >&2
        local shot=${screenshot%.png}_failure.png
        import -window root "$shot" 2>/dev/null && echo "the screen at the failure: $shot" >&2
    else
        echo "the X server on :$number has ended; its log:" >&2
        cat "$work/xvfb.log" >&2
    fi
    if [ -s "$ZORVAN_TRACE_MESSAGES" ]; then
        echo "the program's last messages:" >&2
        tail -n 40 "$ZORVAN_TRACE_MESSAGES" >&2
    fi
    exit 1
}

# A command of the test itself that fails ends the run as a failure that says which.
trap 'fail "line $LINENO: $BASH_COMMAND failed"' ERR

# A fresh copy of the demo folder.
fresh_game() {
    rm -rf "$work/game"
    cp -r "$demo" "$work/game"
}

settings() { cat "$work/game/Configs/proData.xml"; }
shipped=$(cat "$demo/Configs/proData.xml")

# Finds the program's dialog, by the program's id: the server may still show the dialog of the
# program before, which may even have had the same window id.
dialog_shown() {
    window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Quorthal$' 2>/dev/null | head -1 || true)
    [ -n "$window" ]
}
# Finds a message box of the program: a visible window of it other than the dialog.
message_box_shown() {
    box=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "${window:-none}" | head -1 || true)
    [ -n "$box" ]
}
message_box_gone() { ! message_box_shown; }
dialog_shown_or_program_ended() { dialog_shown || program_ended; }

# The dialog is on the screen before the program has drawn it. It is drawn in one go, so once the
# gold frame of its banner shows at 79, 27, all of it does.
dialog_drawn() {
    import -window "$window" -crop 1x1+79+27 -depth 8 txt:- 2>/dev/null | grep -q '#8A641E'
}

# Counts the times the dialog's window leaves the screen, from when it is first found; the end
# of the program takes it off once.
watch_dialog() {
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null || true
    watcher=
    : >"$work/window_events.txt"
    [ -n "$window" ] || return 0
    xev -id "$window" -event structure >"$work/window_events.txt" 2>/dev/null &
    watcher=$!
}
unmaps() { grep -c '^UnmapNotify' "$work/window_events.txt" || true; }

# Starts the program (or the one given) in the game folder as it is and waits until its dialog
# is on the screen.
launch() {
    local run=${1:-$program}
    : >"$ZORVAN_TRACE_MESSAGES"
    (cd "$work/game" && exec "$run") >"$work/program.log" 2>&1 &
    pid=$!
    window=
    wait_until "$patience" dialog_shown_or_program_ended || true
    [ -n "$window" ] || fail "no dialog appeared"
    watch_dialog
}

# Starts the program in a fresh copy of the demo folder, its settings first edited by the sed
# script given, if any.
start() {
    fresh_game
    [ $# -eq 0 ] || sed -i -e "$1" "$work/game/Configs/proData.xml"
    launch
}

# Waits for the program to end with status 0, its window having stayed on the screen until then.
ends_well() {
    wait_until "$patience" program_ended || fail "the program did not end after: $1"
    local status=0
    wait "$pid" || status=$?
    ((status == 0)) || fail "the program ended with status $status after: $1"
    pid=
    local gone
    gone=$(unmaps)
    ((gone <= 1)) || fail "the dialog left the screen $gone times during: $1"
}

# Keys typed into a window, as the keyboard types them: the window is given the input focus and
# the keys go through the server's input. Keys sent to the window itself would be released there
# too, and the release of a key whose press closed the window would find no window: the key would
# stay down in the server, which repeats it into whatever window comes next.
type_into() {
    local target=$1
    shift
    xdotool windowfocus --sync "$target" key --delay 80 "$@" 2>/dev/null || true
}
press() { type_into "$window" "$@"; }
keys() {
    press "$@"
    ends_well "$*"
}

# Places in the dialog's client area (its window, as Qt shows it): the list's lines from 25, 138,
# 13 pixels high; the three switches; OK and Cancel.
line_at() { echo "60 $((138 + 13 * $1 + 6))"; }
cursor_box="160 145" sound_box="160 166" intro_box="160 189" ok_button="313 333" cancel_button="232 333"
# Clicks at the places given, a player's short pause apart.
click() {
    local actions=()
    for place in "$@"; do actions+=(mousemove --window "$window" $place click 1 sleep 0.15); done
    xdotool "${actions[@]}" 2>/dev/null || true
}
# Turns the wheel over the list by notches: button 4 away from the player, 5 towards.
turn_wheel() { xdotool mousemove --window "$window" 60 200 click --repeat "$2" --delay 60 "$1" sleep 0.15; }

expected_after() { printf '%s' "$shipped" | sed -e "$@"; }
expect_file() { [ "$(settings)" == "$1" ] || { diff <(settings) <(printf '%s' "$1") >&2 || true; fail "$2 wrote another file"; }; }
chosen_1280='s/"DisplayModeHeight" value="768"/"DisplayModeHeight" value="1024"/;'
chosen_1280+='s/"DisplayModeWidth" value="1024"/"DisplayModeWidth" value="1280"/'

# The CPU time the program has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# Whether what a picture function gives now differs from the answer given.
pixels_changed_at() { [ "$($1)" != "$2" ]; }
# The colour of a pixel of the dialog's window.
pixel_at() { import -window "$window" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}'; }
# Where the list's scroll bar is when it shows: on its track, and on its upper arrow.
list_bar_track="135 237" list_bar_arrow="135 140"
list_without_bar() { [ "$(pixel_at $list_bar_track)" == "#FFFFFF" ] && [ "$(pixel_at $list_bar_arrow)" == "#FFFFFF" ]; }
