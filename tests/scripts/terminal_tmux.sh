#!/usr/bin/env bash
# Drives build/voltkit in a private tmux server: the menu, an option's result, a click, option 8
# on the graphics screen, the small-terminal message, quit, Ctrl+C on every kind of screen,
# signals, suspension and a vanished terminal, each with the exit status and the terminal's modes
# afterwards. Usage: terminal_tmux.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: terminal_tmux.sh BUILD_DIR}" && pwd)
voltkit="$build/voltkit"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The colours checked are the 256 of tmux's terminfo entry, not a COLORTERM of the caller's.
unset COLORTERM

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if [[ ! -x "$voltkit" ]]; then
    echo "SKIP: $voltkit is not built"
    exit 77
fi

# Outside a terminal: options and the refusal to run without one.
out=$("$voltkit" --help 2>&1); status=$?
[[ $status -eq 0 && "$out" == *voltkit-script* && "$out" == *Ctrl+C* && "$out" == *"asked to grow"* ]] ||
    fail "--help ($status): $out"
out=$("$voltkit" --version 2>&1); status=$?
[[ $status -eq 0 && "$out" == *2.0* ]] || fail "--version ($status): $out"
out=$("$voltkit" --bogus 2>&1); status=$?
[[ $status -eq 2 && "$out" == *--bogus* ]] || fail "unknown argument ($status): $out"
out=$("$voltkit" </dev/null 2>&1 >/dev/null); status=$?
[[ $status -eq 1 && "$out" == *voltkit-script* ]] || fail "no terminal ($status): $out"

if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed (the terminal checks need it)"
    [[ $failures -gt 0 ]] && exit 1
    exit 77
fi

work=$(mktemp -d)
# tmux keeps its socket folder in TMUX_TMPDIR, else in /tmp: here it goes with $work.
export TMUX_TMPDIR="$work"
socket="voltkit-test-$$"
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
cat >"$work/tmux.conf" <<'CONF'
set -g default-terminal tmux-256color
set -g escape-time 0
set -g status off
CONF

# A session running voltkit, then a line with its exit status; the pane stays open.
start() {
    tm new-session -d -s "$1" -x 80 -y 25 -e LANG=C.UTF-8 \
        "sh -c '\"$voltkit\"; echo \"exit=\$?\"; exec sleep 600'"
}
screen() { tm capture-pane -p -t "$1"; }
row() { screen "$1" | sed -n "${2}p"; }
modes() { tm display-message -p -t "$1" '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'; }

# Waits up to 20 seconds for a check to succeed: wait_until SESSION WHAT COMMAND...
# The screen is shown only when voltkit waits, so what the pane shows is a waiting state.
wait_until() {
    local session=$1 what=$2 i
    shift 2
    for ((i = 0; i < 400; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    fail "$session: $what never happened; the pane shows:"
    screen "$session" | sed 's/^/    | /'
    return 1
}
shows() { screen "$1" | grep -qF -- "$2"; }
modes_are() { [[ $(modes "$1") == "$2" ]]; }
wait_for() { wait_until "$1" "\"$2\" appearing" shows "$1" "$2"; }

# A click of the left button on a row and column (from 1), in the encoding voltkit turned on.
click() {
    local session=$1 r=$2 c=$3
    if [[ $(tm display-message -p -t "$session" '#{mouse_sgr_flag}') == 1 ]]; then
        tm send-keys -t "$session" -l $'\e'"[<0;$c;${r}M"
        tm send-keys -t "$session" -l $'\e'"[<0;$c;${r}m"
    else
        local cx cy
        cx=$(printf "\\$(printf '%03o' $((32 + c)))")
        cy=$(printf "\\$(printf '%03o' $((32 + r)))")
        tm send-keys -t "$session" -l $'\e[M '"$cx$cy"
        tm send-keys -t "$session" -l $'\e[M#'"$cx$cy"
    fi
}

blank_row="║$(printf '%78s' '')║"
row_is() { [[ $(row "$1" "$2") == "$3" ]]; }
option2_waits() { [[ $(row "$1" 20) == *"(Watts) = ?"* ]] && modes_are "$1" "1 1 0"; }

check_restored() {
    local m
    m=$(modes "$1")
    [[ "$m" == "0 0 1" ]] || fail "$1: modes after exit are '$m' (alternate, mouse, cursor), not '0 0 1'"
}

# The menu, exactly.
expected_menu() {
    local line blank items i
    line=$(printf '═%.0s' $(seq 78))
    blank="║$(printf '%78s' '')║"
    items=("1. Electrical laws and formulas."
        "2. Voltage, current, resistance and power calculations."
        "3. Resistors in series and parallel and standard values."
        "4. Voltage dividers (2 or 3 element)."
        "5. Reactance, resonance, and inductor Q factor."
        "6. Instantaneous capacitor voltage (rise)."
        "7. Instantaneous inductor current (rise)."
        "8. Plot inductive response of series RLC circuit."
        "9. Quit.")
    echo "╔${line}╗"
    echo "$blank"
    printf '║%-78s║\n' "             VKIT 2.0 (Select option 1-9 with mouse or keyboard)"
    echo "$blank"
    for i in "${items[@]}"; do printf '║%-78s║\n' "          $i"; done
    for i in $(seq 11); do echo "$blank"; done
    echo "╚${line}╝"
}

# --- terminal types that cannot show the screen: a message and status 1
for case in "dumb|terminal type \"dumb\": it cannot place the cursor" "|TERM is not set" \
    "no-such-terminal|not in the terminal database"; do
    IFS='|' read -r term message <<<"$case"
    name="term${term:-unset}"
    tm new-session -d -s "$name" -x 80 -y 25 -e LANG=C.UTF-8 \
        "sh -c 'TERM=$term; [ -n \"\$TERM\" ] || unset TERM; \"$voltkit\"; echo \"exit=\$?\"; exec sleep 600'"
    wait_for "$name" "exit=1" || continue
    # The message may wrap: its lines joined.
    message_shown=$(tm capture-pane -p -J -t "$name")
    [[ "$message_shown" == *"$message"* ]] || fail "$name: no message \"$message\": $message_shown"
    [[ "$message_shown" == *"try TERM=xterm-256color"* ]] || fail "$name: no TERM=xterm-256color suggested"
done

# --- menu, option 2, a click, option 8, the small terminal, quit
start main
if wait_for main "9. Quit."; then
    diff <(expected_menu) <(screen main) >"$work/menu.diff" || {
        fail "menu differs:"
        sed 's/^/    | /' "$work/menu.diff"
    }
    [[ $(modes main) == "1 1 0" ]] || fail "modes at the menu are '$(modes main)', not '1 1 0'"
    tm capture-pane -p -e -t main | grep -qF $'\e[38;5;231m\e[48;5;19m' ||
        fail "the menu is not bright white (231) on blue (19)"

    tm send-keys -t main 2
    wait_for main "Enter two known values"
    tm send-keys -t main 12 Enter
    tm send-keys -t main 2 Enter
    if wait_for main "24.0000"; then
        [[ $(row main 19) == *"Resistance (Ohms) ="*"6.0000"* ]] || fail "option 2 row 19: $(row main 19)"
        [[ $(row main 20) == *"Power     (Watts) ="*"24.0000"* ]] || fail "option 2 row 20: $(row main 20)"
    fi
    # A click that came with the key ending the option would end that option's wait instead.
    tm send-keys -t main x
    wait_until main "the menu's return" row_is main 15 "$blank_row"

    click main 6 40 # row 6 is option 2
    wait_for main "Enter two known values"
    tm send-keys -t main Enter Enter Enter Enter
    # A click during an entry does nothing: click once the option waits (cursor hidden).
    wait_until main "option 2's wait" option2_waits main
    click main 1 1 # any click ends the option's wait
    wait_until main "the click's return to the menu" row_is main 15 "$blank_row"

    tm send-keys -t main 8
    wait_for main "Enter coil inductance"
    tm send-keys -t main 1 Enter 1 Enter 10 Enter
    if wait_for main "Fo= 5033"; then
        screen main | grep -qF "R= 10" || fail "option 8 shows no \"R= 10\""
        [[ $(screen main | grep -oP '[\x{2801}-\x{28FF}]' | wc -l) -gt 100 ]] || fail "option 8 shows no braille drawing"
    fi

    tm resize-window -t main -x 60 -y 20
    wait_for main "needs 80 x 25, this terminal is 60 x 20"
    shows main "Make the window at least 80 x 25, or press Ctrl+C to quit." ||
        fail "the small-terminal message does not say what to do"
    # A key typed while the screen cannot be seen is dropped: the plot still waits after it.
    tm send-keys -t main x
    tm resize-window -t main -x 80 -y 25
    wait_for main "Fo= 5033"
    sleep 0.3
    shows main "Fo= 5033" || fail "a key typed while the terminal was too small ended the plot's wait"

    tm send-keys -t main x
    wait_for main "9. Quit."
    tm send-keys -t main 9
    wait_for main "exit=0" && check_restored main
fi

# --- started at 80 x 24, which tmux does not grow: the message and what to do, and Ctrl+C
# still ends the program with the terminal restored
tm new-session -d -s short -x 80 -y 24 -e LANG=C.UTF-8 \
    "sh -c '\"$voltkit\"; echo \"exit=\$?\"; exec sleep 600'"
if wait_for short "this terminal is 80 x 24."; then
    shows short "Make the window at least 80 x 25, or press Ctrl+C to quit." ||
        fail "short: the message does not say what to do"
    tm send-keys -t short C-c
    wait_for short "exit=0" && check_restored short
fi

# --- a larger terminal: the screen centred, and again after a resize
tm new-session -d -s big -x 100 -y 30 -e LANG=C.UTF-8 "sh -c '\"$voltkit\"; exec sleep 600'"
top_line="╔$(printf '═%.0s' $(seq 78))╗"
if wait_for big "9. Quit."; then
    row_is big 3 "          $top_line" || fail "big: row 3 is not the menu's top line at column 11: $(row big 3)"
    row_is big 1 "" || fail "big: row 1 is not blank: $(row big 1)"
    tm capture-pane -p -e -t big | sed -n 10p | grep -qF $'\e[48;5;16m' ||
        fail "big: the border is not black"
    tm resize-window -t big -x 120 -y 40
    wait_until big "the menu centred anew" row_is big 8 "$(printf '%20s' '')$top_line"
    tm send-keys -t big 9
fi

# --- the graphics screen in blocks: on the Linux console, and when asked for with --graphics
blocks_cases=("blocks-linux|TERM=linux \"$voltkit\"" "blocks-asked|\"$voltkit\" --graphics=blocks")
for case in "${blocks_cases[@]}"; do
    IFS='|' read -r name command <<<"$case"
    tm new-session -d -s "$name" -x 80 -y 25 -e LANG=C.UTF-8 "sh -c '$command; exec sleep 600'"
    wait_for "$name" "9. Quit." || continue
    tm send-keys -t "$name" 8 1 Enter 1 Enter 10 Enter
    if wait_for "$name" "Fo= 5033"; then
        [[ $(screen "$name" | grep -oP '[\x{2580}\x{2584}\x{2588}]' | wc -l) -gt 100 ]] ||
            fail "$name: option 8 shows no block drawing"
        [[ $(screen "$name" | grep -oP '[\x{2801}-\x{28FF}]' | wc -l) -eq 0 ]] ||
            fail "$name: option 8 shows braille"
    fi
    tm send-keys -t "$name" x
    wait_for "$name" "9. Quit." && tm send-keys -t "$name" 9
done

# --- Ctrl+C at the menu, in an entry, in an option's wait and on the graphics screen: each
# ends with status 0 and "*Break*" left on the normal screen.
breaks=(
    "menu|9. Quit.|"
    "entry|Voltage   (Volts) = ? 1|2 1 IC"
    "wait|24.0000|2 12 Enter 2 Enter"
    "graphics|Fo= 5033|8 1 Enter 1 Enter 10 Enter"
)
for case in "${breaks[@]}"; do
    IFS='|' read -r name shown keys <<<"$case"
    start "$name"
    wait_for "$name" "9. Quit." || continue
    tm pipe-pane -O -t "$name" "cat >>'$work/$name.out'"
    # shellcheck disable=SC2086 # the keys are words
    [[ -z "$keys" ]] || tm send-keys -t "$name" $keys
    wait_for "$name" "$shown" || continue
    # Ctrl+C drops keys not yet taken: let Insert be taken first.
    [[ $name != entry ]] || wait_until entry "the insert cursor" grep -qaF $'\e[1 q' "$work/entry.out"
    tm send-keys -t "$name" C-c
    wait_for "$name" "exit=0" && check_restored "$name"
    shows "$name" "*Break*" || fail "$name: no *Break* on the normal screen"
done
# The entry showed the insert cursor shape: the last shape sent must be the user's own (0), not
# the block that tmux-256color's Se would set.
shapes=$(grep -ao $'\e\[[0-9] q' "$work/entry.out" | tr -d '\033')
[[ "$shapes" == *"[1 q"* && "$(tail -n1 <<<"$shapes")" == "[0 q" ]] ||
    fail "entry: cursor shapes sent were: $(tr '\n' ' ' <<<"$shapes")"

# --- no alternate screen (TERM=linux): quitting leaves a cleared screen in the terminal's own
# colours, not the menu, as the alternate screen's end does elsewhere. With TERM=linux ncurses
# loads libgpm for the mouse, which keeps a small allocation and is unloaded again: LeakSanitizer
# would report it, and can name its caller only with the slow unwinder.
echo "leak:mousemask_sp" >"$work/lsan.supp"
tm new-session -d -s linux -x 80 -y 25 -e LANG=C.UTF-8 \
    -e LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0" \
    -e ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
    "sh -c 'echo before; TERM=linux \"$voltkit\"; echo \"exit=\$?\"; exec sleep 600'"
if wait_for linux "9. Quit."; then
    tm send-keys -t linux 9
    if wait_for linux "exit=0"; then
        [[ $(screen linux | grep -c .) -eq 1 && $(row linux 1) == exit=0 ]] ||
            fail "linux: after quitting the pane is not cleared:" "$(screen linux | sed 's/^/    | /')"
        tm capture-pane -p -e -t linux | grep -qF $'\e[44m' && fail "linux: blue is left after quitting"
    fi
fi

# --- signals: the terminal restored and the status of the signal
for case in TERM:143 HUP:129; do
    sig=${case%%:*}
    start "sig$sig"
    wait_for "sig$sig" "9. Quit." || continue
    program_pid=$(pgrep -P "$(tm display-message -p -t "sig$sig" '#{pane_pid}')" -x voltkit)
    if [[ -z "$program_pid" ]]; then
        fail "sig$sig: no voltkit process under the pane"
        continue
    fi
    kill "-$sig" "$program_pid"
    wait_for "sig$sig" "exit=${case#*:}" && check_restored "sig$sig"
done

# --- suspended from outside in an entry, then continued from a job-control shell: the
# terminal is restored while stopped, and the entry comes back with its cursor.
tm new-session -d -s stop -x 80 -y 25 -e LANG=C.UTF-8 -e PS1='$ ' "bash --norc --noprofile -i"
tm send-keys -t stop "'$voltkit'" Enter
if wait_for stop "9. Quit."; then
    tm send-keys -t stop 2 7
    wait_for stop "Voltage   (Volts) = ? 7"
    program_pid=$(pgrep -P "$(tm display-message -p -t stop '#{pane_pid}')" -x voltkit)
    kill -TSTP "$program_pid"
    wait_for stop "Stopped" && check_restored stop
    tm send-keys -t stop fg Enter
    wait_until stop "the entry's return with its cursor" modes_are stop "1 1 1"
    tm send-keys -t stop 5 Enter
    wait_for stop "Voltage   (Volts) = ?       75.0000"
    tm send-keys -t stop C-c
    wait_for stop "*Break*"
    tm send-keys -t stop 'echo "exit=$?"' Enter
    wait_for stop "exit=0" && check_restored stop
fi

# --- the terminal vanishes without a hangup signal (it is not voltkit's controlling terminal):
# voltkit must end as on a hangup, not wake without end.
tm new-session -d -s gone -x 80 -y 25 "exec sleep 600"
pane_tty=$(tm display-message -p -t gone '#{pane_tty}')
TERM=tmux-256color setsid "$voltkit" <"$pane_tty" >"$pane_tty" 2>/dev/null &
gone_pid=$!
if wait_for gone "9. Quit."; then
    tm kill-pane -t gone
    for ((i = 0; i < 400; i++)); do
        kill -0 "$gone_pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$gone_pid" 2>/dev/null; then
        fail "gone: voltkit still runs after its terminal closed"
        kill -KILL "$gone_pid"
    fi
    wait "$gone_pid"
    status=$?
    [[ $status -eq 129 ]] || fail "gone: status $status after its terminal closed, not 129"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all terminal checks passed"
