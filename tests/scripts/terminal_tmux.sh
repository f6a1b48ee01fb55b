#!/usr/bin/env bash
# Drives build/voltkit in a private tmux server: the menu, an option's result, a click, option 8
# on the graphics screen, the small-terminal message, quit, Ctrl+C and SIGTERM, each with the
# exit status and the terminal's modes afterwards. Usage: terminal_tmux.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: terminal_tmux.sh BUILD_DIR}" && pwd)
voltkit="$build/voltkit"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if [[ ! -x "$voltkit" ]]; then
    echo "SKIP: $voltkit is not built"
    exit 0
fi

# Outside a terminal: options and the refusal to run without one.
out=$("$voltkit" --help 2>&1); status=$?
[[ $status -eq 0 && "$out" == *voltkit-script* && "$out" == *Ctrl+C* ]] || fail "--help ($status): $out"
out=$("$voltkit" --version 2>&1); status=$?
[[ $status -eq 0 && "$out" == *2.0* ]] || fail "--version ($status): $out"
out=$("$voltkit" --bogus 2>&1); status=$?
[[ $status -eq 2 && "$out" == *--bogus* ]] || fail "unknown argument ($status): $out"
out=$("$voltkit" </dev/null 2>&1 >/dev/null); status=$?
[[ $status -eq 1 && "$out" == *voltkit-script* ]] || fail "no terminal ($status): $out"

if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed (the terminal checks need it)"
    exit $((failures > 0))
fi

work=$(mktemp -d)
socket="voltkit-test-$$"
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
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

# Waits up to 5 seconds for a text to appear on the pane.
wait_for() {
    local i
    for ((i = 0; i < 100; i++)); do
        screen "$1" | grep -qF -- "$2" && return 0
        sleep 0.05
    done
    fail "$1: \"$2\" never appeared; the pane shows:"
    screen "$1" | sed 's/^/    | /'
    return 1
}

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
    tm send-keys -t main x
    sleep 0.2
    wait_for main "9. Quit."

    click main 6 40 # row 6 is option 2
    wait_for main "Enter two known values"
    tm send-keys -t main Enter Enter Enter Enter
    sleep 0.2
    click main 1 1 # any click ends the option's wait
    wait_for main "9. Quit."
    sleep 0.2
    [[ $(row main 15) == "║$(printf '%78s' '')║" ]] || fail "the click left row 15 as: $(row main 15)"

    tm send-keys -t main 8
    wait_for main "Enter coil inductance"
    tm send-keys -t main 1 Enter 1 Enter 10 Enter
    if wait_for main "Fo= 5033"; then
        screen main | grep -qF "R= 10" || fail "option 8 shows no \"R= 10\""
        [[ $(screen main | grep -oP '[\x{2801}-\x{28FF}]' | wc -l) -gt 100 ]] || fail "option 8 shows no braille drawing"
    fi

    tm resize-window -t main -x 60 -y 20
    wait_for main "80 x 25"
    tm resize-window -t main -x 80 -y 25
    wait_for main "Fo= 5033"

    tm send-keys -t main x
    wait_for main "9. Quit."
    tm send-keys -t main 9
    wait_for main "exit=0" && check_restored main
fi

# --- Ctrl+C in an entry and at the menu
start entry
if wait_for entry "9. Quit."; then
    tm send-keys -t entry 2
    wait_for entry "Enter two known values"
    tm send-keys -t entry 1 C-c
    wait_for entry "exit=0" && check_restored entry
    screen entry | grep -qF "*Break*" || fail "no *Break* on the normal screen"
fi
start menu
if wait_for menu "9. Quit."; then
    tm send-keys -t menu C-c
    wait_for menu "exit=0" && check_restored menu
fi

# --- SIGTERM
start term
if wait_for term "9. Quit."; then
    shell_pid=$(tm display-message -p -t term '#{pane_pid}')
    program_pid=$(pgrep -P "$shell_pid" -x voltkit)
    if [[ -n "$program_pid" ]]; then
        kill -TERM "$program_pid"
        wait_for term "exit=143" && check_restored term
    else
        fail "no voltkit process under the pane"
    fi
fi

if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all terminal checks passed"
