#!/usr/bin/env bash
# Plays every key script of the reference table through a voltkit-script and fails when the hash
# of an output differs from the one the x87 build recorded: the same bits on every machine.
# Usage: check.sh [--table FILE] [PREFIX...] DRIVER
#   DRIVER    the voltkit-script to play (or build-web/voltkit-script.js, with PREFIX node)
#   PREFIX    what runs it: a cross build's emulator (qemu-arm -L /usr/arm-linux-gnueabihf), node
#   --table   another table than outputs.tsv beside this script (- for standard input)
# A table line: sha256 of the output, a tab, the driver's options, a tab, the script with
# backslash escapes (printf %b). The output hashed is the driver's standard output, a line
# "exit STATUS", then its standard error.
# VOLTKIT_REFERENCE_JOBS sets how many scripts play at once (default: every processor).
set -u
here=$(cd "$(dirname "$0")" && pwd)
table=$here/outputs.tsv
if [[ ${1-} == --table ]]; then
  table=${2:?usage: check.sh [--table FILE] [PREFIX...] DRIVER}
  shift 2
fi
[[ $# -ge 1 ]] || { echo "usage: check.sh [--table FILE] [PREFIX...] DRIVER"; exit 2; }
driver=("$@")
[[ -f ${driver[-1]} ]] || { echo "SKIP: ${driver[-1]} is not built"; exit 77; }
jobs=${VOLTKIT_REFERENCE_JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ $table == - ]]; then
  cat >"$work/table"
  table=$work/table
fi
[[ -s $table ]] || { echo "FAIL: no reference table $table"; exit 1; }

source "$here/play.sh"

# Worker W takes every JOBS-th line; a difference is written to W.different.
check_share() {
  local worker=$1 n=0 hash options escaped actual
  while IFS=$'\t' read -r hash options escaped; do
    ((n++ % jobs == worker)) || continue
    printf '%b' "$escaped" >"$work/$worker.keys"
    # shellcheck disable=SC2086  # the options are words
    actual=$(play_hash "$work/$worker.keys" $options)
    [[ $actual == "$hash" ]] || printf '%s\t%s\n' "$options" "$escaped" >>"$work/$worker.different"
  done <"$table"
}

for ((worker = 0; worker < jobs; ++worker)); do
  check_share "$worker" &
done
wait

total=$(wc -l <"$table")
if compgen -G "$work/*.different" >/dev/null; then
  different=$(cat "$work"/*.different | wc -l)
  echo "FAIL: $different of $total scripts give another output than the x87 build's:"
  cat "$work"/*.different | head -20 | sed 's/^/  /'
  echo "(options, tab, script as printf %b reads it; play one with: printf %b SCRIPT | ${driver[*]} OPTIONS)"
  exit 1
fi
echo "ok: $total scripts give the x87 build's output"
