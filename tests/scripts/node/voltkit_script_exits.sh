#!/usr/bin/env bash
# voltkit-script's exit statuses and messages where the standard streams or the input are odd:
# closed streams, a reader that goes away, a time out, controls in quoted input. The native and
# the Node build must each give the expected status, and the same output and messages.
# Usage: voltkit_script_exits.sh NATIVE_BUILD_DIR NODE_SCRIPT (build-web/voltkit-script.js)
set -u
native=$(cd "${1:?usage: voltkit_script_exits.sh NATIVE_BUILD_DIR NODE_SCRIPT}" && pwd)/voltkit-script
node_script=${2:?usage: voltkit_script_exits.sh NATIVE_BUILD_DIR NODE_SCRIPT}
[[ -x "$native" ]] || { echo "SKIP: $native is not built"; exit 77; }
[[ -f "$node_script" ]] || { echo "SKIP: $node_script is not built"; exit 77; }
command -v node >/dev/null || { echo "SKIP: node is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '9' >"$work/quit.keys"
for _ in $(seq 3000); do printf '{Shot s}'; done >"$work/shots.keys"
printf '{\033]0;PWNED\007\033]52;c;eA==\007}' >"$work/hostile.keys"

# NAME|STATUS|REDIRECTIONS AND ARGUMENTS|A LINE THE MESSAGES HOLD
cases=(
  "closed output|3|<$work/quit.keys >&-|cannot write to standard output: Bad file descriptor"
  "help to a closed output|3|--help >&-|cannot write to standard output: Bad file descriptor"
  "full output|3|<$work/quit.keys >/dev/full|cannot write to standard output: No space left on device"
  "closed input|3|<&- >\"\$out\"|cannot read standard input: Bad file descriptor"
  "input from /dev/null|0|</dev/null >\"\$out\"|"
  "output to /dev/null|0|<$work/quit.keys >/dev/null|"
  "time out|4|<$work/quit.keys >\"\$out\" --timeout 1e-9|the program took no input for more than 1e-09 seconds (--timeout)"
  "controls in the script|2|<$work/hostile.keys >\"\$out\"|line 1, column 1: unknown key name {\\x1b]0;PWNED\\x07\\x1b]52;c;eA==\\x07}"
  "controls in an option|2|<$work/quit.keys >\"\$out\" --timeout \$'\\e]0;x\\a'|--timeout needs a number of seconds above 0, not '\\x1b]0;x\\x07'"
)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs one build's case: its status, then its output, then its messages, into $work/NAME.BUILD.
run() {  # BUILD_NAME COMMAND REDIRECTIONS
  local out="$work/$case_file.$1.out" result="$work/$case_file.$1"
  : >"$out"
  eval "$2 $3" 2>"$result.err"
  echo "status $?" >"$result"
  cat "$out" "$result.err" >>"$result"
}

for c in "${cases[@]}"; do
  IFS='|' read -r name status redirections message <<<"$c"
  case_file=${name// /_}
  case_file=${case_file//\//_}
  run native "\"$native\"" "$redirections"
  run node "node \"$node_script\"" "$redirections"
  for build in native node; do
    grep -qx "status $status" "$work/$case_file.$build" ||
      fail "$name: $build gives $(head -1 "$work/$case_file.$build"), not $status"
    if [[ -n "$message" ]]; then
      grep -qxF "voltkit-script: $message" "$work/$case_file.$build.err" ||
        fail "$name: $build says: $(cat -v "$work/$case_file.$build.err")"
    fi
    if grep -q $'\033' "$work/$case_file.$build.err"; then fail "$name: $build sends a control"; fi
  done
  cmp -s "$work/$case_file.native" "$work/$case_file.node" ||
    fail "$name: native and Node differ: $(diff "$work/$case_file.native" "$work/$case_file.node" | head -5 | cat -v)"
done

# A reader that goes away: the next write fails with status 3, no signal ends the driver.
for build in native node; do
  command=("$native")
  [[ $build == node ]] && command=(node "$node_script")
  "${command[@]}" <"$work/shots.keys" 2>"$work/pipe.$build.err" | head -c 100 >/dev/null
  got=${PIPESTATUS[0]}
  [[ $got -eq 3 ]] || fail "closed reader: $build gives status $got, not 3"
  grep -qxF "voltkit-script: cannot write to standard output: Broken pipe" "$work/pipe.$build.err" ||
    fail "closed reader: $build says: $(cat "$work/pipe.$build.err")"
done

[[ $failures -eq 0 ]] && echo "ok: voltkit-script's exit statuses and messages, native and Node"
exit $((failures > 0))
