#!/usr/bin/env bash
# Plays the same key scripts through voltkit-script built with the software wide real and with
# the x87 long double, and fails on the first difference in their output (pixels included).
# The scripts: every script-like text of the screen tests, each also after every menu option,
# and a few hundred random ones.
# Usage: same_screens.sh SOFT_BUILD_DIR REFERENCE_BUILD_DIR [RANDOM_COUNT]
set -u
soft=$1/voltkit-script
reference=$2/voltkit-script
count=${3:-300}
top=$(cd "$(dirname "$0")/../.." && pwd)
for program in "$soft" "$reference"; do
    if [[ ! -x $program ]]; then
        echo "SKIP: $program is not built"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$top/tests/wide/script_sources.sh"
scripts=()
add_literal_scripts "$top"
add_random_scripts "$count"

# Plays one script through both programs; true when their outputs are the same.
same_output() {
    "$soft" --json --timeout 10 --keys "$work/keys" >"$work/soft" 2>&1
    "$reference" --json --timeout 10 --keys "$work/keys" >"$work/reference" 2>&1
    cmp -s "$work/soft" "$work/reference"
}

differences=0
for script in "${scripts[@]}"; do
    printf '%s' "$script" >"$work/keys"
    same_output && continue
    differences=$((differences + 1))
    where=$(cmp "$work/soft" "$work/reference" | grep -o 'byte [0-9]*' | grep -o '[0-9]*')
    echo "different output for the script: $(printf '%q' "$script"), from byte ${where:-?}:"
    echo "  soft:      $(tail -c +"$((${where:-1} > 80 ? ${where:-1} - 80 : 1))" "$work/soft" | head -c 160)"
    echo "  reference: $(tail -c +"$((${where:-1} > 80 ? ${where:-1} - 80 : 1))" "$work/reference" | head -c 160)"
done
echo "${#scripts[@]} scripts, $differences with different output"
[[ $differences -eq 0 ]]
