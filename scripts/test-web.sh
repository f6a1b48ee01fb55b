#!/usr/bin/env bash
# The browser build's tests: builds build-web/ once (scripts/build-web.sh), then
#  - plays every key script the native screen tests run, and a few hundred random ones, through
#    the native voltkit-script and build-web/voltkit-script.js under Node: the JSON output, the
#    messages and the exit status must be byte for byte the same;
#  - drives the page in headless Chromium (tests/browser/browser_test.js), and its links,
#    pictures, offline use, installability and safety (tests/browser/share_test.js).
# Usage: test-web.sh NATIVE_BUILD_DIR (a build with its tests, such as build-werror).
# Exits 77 (skipped) when Emscripten or Chromium cannot be installed on this machine.
set -uo pipefail
cd "$(dirname "$0")/.."
native=$(cd "${1:?usage: test-web.sh NATIVE_BUILD_DIR}" && pwd)
random_scripts=${VOLTKIT_WEB_RANDOM_SCRIPTS:-300}
jobs=${VOLTKIT_JOBS:-$(nproc)}

if ! scripts/install-deps.sh web-test; then
  echo "SKIP: the browser tools (emscripten, node-acorn, chromium, npm) cannot be installed here"
  exit 77
fi
scripts/build-web.sh || exit 1

work=build-web/test
rm -rf "$work"
mkdir -p "$work/screen" "$work/random" "$work/out" "$work/tmp"
# What the tests and Chromium put in a temporary folder stays here, not in /tmp.
export TMPDIR="$PWD/$work/tmp"

echo "== the key scripts of the native screen tests"
for t in calculators divider plot platform shell; do
  filter='*'
  [ "$t" = shell ] && filter='-Monkey.*'
  VOLTKIT_RECORD_SCRIPTS="$work/screen" "$native/tests/${t}_tests" --gtest_filter="$filter" \
    >/dev/null || { echo "FAIL: ${t}_tests"; exit 1; }
done
VOLTKIT_RECORD_SCRIPTS="$work/random" "$native/tests/shell_tests" --gtest_filter='Monkey.*' \
  >/dev/null || { echo "FAIL: the random scripts"; exit 1; }
# Their names are hashes of their texts: the first ones in order are a fair sample.
find "$work/random" -name '*.keys' | sort | tail -n +$((random_scripts + 1)) | xargs -r rm --

compare() {  # SCRIPT OUT_DIR NATIVE_BUILD: prints the script's name when the outputs differ
  local script=$1 out=$2/$(basename "$1" .keys) options=(--json)
  [[ $script == *-no-pointer.keys ]] && options+=(--no-pointer)
  "$3/voltkit-script" "${options[@]}" <"$script" >"$out.native" 2>"$out.native-errors"
  echo "exit $?" >>"$out.native"
  node build-web/voltkit-script.js "${options[@]}" <"$script" >"$out.web" 2>"$out.web-errors"
  echo "exit $?" >>"$out.web"
  cat "$out.native-errors" >>"$out.native"
  cat "$out.web-errors" >>"$out.web"
  cmp -s "$out.native" "$out.web" || echo "$script"
}
export -f compare
screen_count=$(find "$work/screen" -name '*.keys' | wc -l)
random_count=$(find "$work/random" -name '*.keys' | wc -l)
echo "== native and Node voltkit-script: $screen_count screen test scripts, $random_count random ones"
different=$(find "$work/screen" "$work/random" -name '*.keys' | sort |
            xargs -P "$jobs" -I{} bash -c 'compare "$@"' _ {} "$work/out" "$native")
failures=0
if [ -n "$different" ]; then
  failures=$(echo "$different" | wc -l)
  echo "FAIL: $failures scripts give different output (the outputs are in $work/out):"
  echo "$different" | head -20
else
  echo "all $((screen_count + random_count)) scripts: the same output"
fi
echo "== native and Node voltkit-script: exit statuses and messages"
tests/scripts/node/voltkit_script_exits.sh "$native" build-web/voltkit-script.js ||
  [ $? -eq 77 ] || failures=$((failures + 1))
echo "== Node against native voltkit-script: one run of the benchmark"
bench/script_node_bench.sh "$native/voltkit-script" build-web/voltkit-script.js --runs 1 ||
  [ $? -eq 77 ] || failures=$((failures + 1))

echo "== the reference outputs of the x87 build, in Node"
bash tests/reference/check.sh node build-web/voltkit-script.js || failures=$((failures + 1))

echo "== the page in headless Chromium"
if ! (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error >/dev/null); then
  echo "SKIP: puppeteer-core cannot be installed from npm"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi
node tests/browser/browser_test.js build-web/site "$native" "$work/browser"
browser=$?
if [ "$browser" -eq 77 ]; then
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi
[ "$browser" -ne 0 ] && failures=$((failures + 1))
echo "== links, pictures, offline, install and safety in headless Chromium"
node tests/browser/share_test.js build-web/site build-web/voltkit.html "$native" "$work/share" ||
  failures=$((failures + 1))
[ "$failures" -eq 0 ]
