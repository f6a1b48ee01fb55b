#!/usr/bin/env bash
# Rewrites outputs.tsv, the reference table check.sh plays, from a native x86-64 build with the
# x87 long double: that build's outputs are the reference; any other build is refused.
# Usage: tests/reference/regenerate.sh BUILD_DIR [--collect]
#   Without --collect the scripts of the table are kept and their hashes made afresh.
#   --collect picks the scripts anew: every key script BUILD_DIR's screen tests play (recorded
#   through VOLTKIT_RECORD_SCRIPTS), every fifth of the screen tests' literal scripts as
#   tests/wide/same_screens.sh plays them, 100 of its random scripts with odd numbers, and the
#   first 80 of the random key and pointer scripts by their hashed names.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: regenerate.sh BUILD_DIR [--collect]}" && pwd)
collect=${2-}
cache=$build/CMakeCache.txt
refuse() {
  echo "regenerate.sh: $*; the reference outputs come from a native x86-64 build with the x87" \
       "long double only" >&2
  exit 1
}
[[ -f $cache ]] || refuse "$build is not a build folder"
[[ $(uname -m) == x86_64 ]] || refuse "this machine is $(uname -m)"
grep -q '^VOLTKIT_SOFT_WIDE:BOOL=OFF$' "$cache" || refuse "$build uses the software wide real"
if grep -q '^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=.' "$cache" ||
   grep -q '^CMAKE_TOOLCHAIN_FILE:[A-Z]*=.' "$cache"; then
  refuse "$build is a cross build"
fi
driver=("$build/voltkit-script")
[[ -x ${driver[0]} ]] || refuse "${driver[0]} is not built"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/play.sh"

# One script per line: the driver's options, a tab, the script with backslash escapes.
escape() {
  perl -0777 -ne 's/\\/\\\\/g; s/\n/\\n/g; s/\r/\\r/g; s/\t/\\t/g;
                  s/([\x00-\x1f\x7f])/sprintf("\\x%02x", ord $1)/ge; print'
}
if [[ $collect == --collect ]]; then
  # Every key script the screen tests play, a share of their literal scripts (each also after
  # every menu option), of random scripts with odd numbers and of the random key and pointer
  # scripts.
  top=$(cd "$here/../.." && pwd)
  source "$top/tests/wide/script_sources.sh"
  mkdir -p "$work/screen" "$work/monkey" "$work/literal" "$work/random"
  for folder in calculators divider plot platform shell; do
    filter='*'
    [[ $folder == shell ]] && filter='-Monkey.*'
    VOLTKIT_RECORD_SCRIPTS=$work/screen "$build/tests/${folder}_tests" --gtest_filter="$filter" \
      >/dev/null
  done
  VOLTKIT_RECORD_SCRIPTS=$work/monkey "$build/tests/shell_tests" --gtest_filter='Monkey.*' >/dev/null
  scripts=()
  add_literal_scripts "$top"
  for ((n = 0; n < ${#scripts[@]}; n += 5)); do
    printf '%s' "${scripts[n]}" >"$work/literal/$(printf %04d "$n").keys"
  done
  scripts=()
  add_random_scripts 100
  for ((n = 0; n < ${#scripts[@]}; ++n)); do
    printf '%s' "${scripts[n]}" >"$work/random/$(printf %04d "$n").keys"
  done
  find "$work/monkey" -name '*.keys' | sort >"$work/monkey.list"
  {
    find "$work/screen" "$work/literal" "$work/random" -name '*.keys' | sort
    head -n 80 "$work/monkey.list"
  } | while read -r keys; do
    options=--json
    [[ $keys == *-no-pointer.keys ]] && options+=' --no-pointer'
    printf '%s\t%s\n' "$options" "$(escape <"$keys")"
  done | awk '!seen[$0]++' >"$work/scripts"
else
  cut -f2- "$here/outputs.tsv" >"$work/scripts"
fi

while IFS=$'\t' read -r options escaped; do
  printf '%b' "$escaped" >"$work/one.keys"
  # shellcheck disable=SC2086  # the options are words
  printf '%s\t%s\t%s\n' "$(play_hash "$work/one.keys" $options)" "$options" "$escaped"
done <"$work/scripts" >"$work/outputs.tsv"
mv "$work/outputs.tsv" "$here/outputs.tsv"
echo "outputs.tsv: $(wc -l <"$here/outputs.tsv") scripts"
