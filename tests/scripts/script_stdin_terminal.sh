#!/usr/bin/env bash
# voltkit-script with standard input on a terminal and no --keys says where it reads the key
# script from and how to end it; with standard input from a pipe it says nothing.
# Usage: script_stdin_terminal.sh BUILD_DIR (VOLTKIT_EMULATOR: what runs a cross build's programs)
set -u
build=$(cd "${1:?usage: script_stdin_terminal.sh BUILD_DIR}" && pwd)
driver="$build/voltkit-script"
[[ -x "$driver" ]] || { echo "SKIP: $driver is not built"; exit 77; }
command -v script >/dev/null || { echo "SKIP: script(1) is not installed"; exit 77; }

failures=0
# script(1) gives the driver a terminal; the Ctrl+D it passes on ends the key script.
out=$(printf '\004' | timeout 60 script -qec "${VOLTKIT_EMULATOR-} '$driver' --timeout 5" /dev/null |
  tr -d '\r')
[[ "$out" == "voltkit-script: reading a key script from standard input; end it with Ctrl+D"* ]] ||
  { echo "FAIL: no notice on a terminal: ${out:0:200}"; failures=$((failures + 1)); }
[[ "$out" == *$'\n--- end text 80x25 cursor 15,1 running\n'* ]] ||
  { echo "FAIL: the empty script was not played: ${out:0:300}"; failures=$((failures + 1)); }

# shellcheck disable=SC2086  # the emulator's words
err=$(printf '9' | ${VOLTKIT_EMULATOR-} "$driver" 2>&1 >/dev/null)
[[ -z "$err" ]] || { echo "FAIL: notice without a terminal: $err"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "ok"
exit $((failures > 0))
