#!/usr/bin/env bash
# scripts/test.sh in a copy of the scripts folder whose install-deps.sh, test-web.sh and
# test-cross.sh, and the cmake and ctest on PATH, are fakes: everything is installed before the
# first stage, every stage runs, and the summary gives each stage's result and its reason,
# ending on the count line; a failure fails the run, and so does a skip under CI=true.
# Usage: test_command.sh BUILD_DIR (unused: the script needs no build)
set -u
source_scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_scripts/test.sh" "$work/tree/scripts/"
cat >"$work/tree/scripts/install-deps.sh" <<'EOF'
#!/bin/bash
echo "install $*" >>"$FAKE_LOG"
exit "$FAKE_INSTALL"
EOF
cat >"$work/tree/scripts/test-web.sh" <<'EOF'
#!/bin/bash
echo "test-web $*" >>"$FAKE_LOG"
[ "$FAKE_WEB" -eq 77 ] && echo "SKIP: no browser here"
exit "$FAKE_WEB"
EOF
cat >"$work/tree/scripts/test-cross.sh" <<'EOF'
#!/bin/bash
echo "test-cross $*" >>"$FAKE_LOG"
EOF
# cmake makes the build folders, and fails to configure the one named in $FAKE_FAIL.
cat >"$work/bin/cmake" <<'EOF'
#!/bin/bash
echo "cmake $*" >>"$FAKE_LOG"
[[ " $* " == *" -B $FAKE_FAIL "* ]] && { echo "CMake Error: broken"; exit 1; }
while [ $# -gt 0 ]; do
  [ "$1" = -B ] && mkdir -p "$2"
  shift
done
EOF
cat >"$work/bin/ctest" <<'EOF'
#!/bin/bash
echo "ctest in $(basename "$PWD")" >>"$FAKE_LOG"
echo "100% tests passed, 0 tests failed out of 1"
EOF
chmod +x "$work/tree/scripts"/*.sh "$work/bin"/*

# Each row: name | install status | test-web status | failing build | CI | exit status |
# the summary rows that must appear (; between) | the last line.
cases=(
  "all pass|0|0|none||0|build-werror passed;build-web passed;build-soft passed;build-cross passed;build-sanitize passed|5 passed, 0 failed"
  "web skipped|0|77|none||0|build-web skipped * no browser here|4 passed, 0 failed, 1 skipped"
  "web skipped under CI|0|77|none|true|1|build-web skipped * no browser here;CI=true: a skipped stage fails the run|4 passed, 0 failed, 1 skipped"
  "web fails|0|3|none||1|build-web failed * exit status 3|4 passed, 1 failed"
  "werror fails|0|0|build-werror||1|build-werror failed * exit status 1;build-web skipped * it needs build-werror, which did not pass;build-soft skipped * it needs build-werror;build-cross passed;build-sanitize passed|2 passed, 1 failed, 2 skipped"
  "sanitize fails|0|0|build-sanitize||1|build-soft passed;build-sanitize failed|4 passed, 1 failed"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name install web failing ci expected rows last <<<"$row"
  rm -f "$work/log"
  out=$(cd "$work" && env PATH="$work/bin:$PATH" FAKE_LOG="$work/log" FAKE_INSTALL="$install" \
    FAKE_WEB="$web" FAKE_FAIL="$failing" CI="$ci" bash tree/scripts/test.sh </dev/null 2>&1)
  status=$?
  [ "$status" -eq "$expected" ] || fail "$name: status $status, not $expected: $out"
  [ "$(tail -n 1 <<<"$out")" = "$last" ] || fail "$name: the last line is not '$last': $out"
  summary=$(sed -n '/^== summary$/,$p' <<<"$out" | tr -s ' ')
  IFS=';' read -r -a wanted <<<"$rows"
  for line in "${wanted[@]}"; do
    grep -q -- "$(sed 's/ \* /.*/g' <<<"$line")" <<<"$summary" ||
      fail "$name: the summary lacks '$line': $summary"
  done
  [ "$(head -n 1 "$work/log")" = "install run test web-build web-test" ] ||
    fail "$name: not everything is installed first: $(cat "$work/log")"
done

# An install that fails ends the run before any stage.
rm -f "$work/log"
out=$(cd "$work" && env PATH="$work/bin:$PATH" FAKE_LOG="$work/log" FAKE_INSTALL=1 FAKE_WEB=0 \
  FAKE_FAIL=none bash tree/scripts/test.sh </dev/null 2>&1)
[[ $? -ne 0 && "$(cat "$work/log")" == "install run test web-build web-test" ]] ||
  fail "a failed install goes on: $out"

[ "$failures" -eq 0 ] && echo "ok: test.sh"
exit $((failures > 0))
