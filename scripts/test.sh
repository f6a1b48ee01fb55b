#!/usr/bin/env bash
# Builds and runs every test, stage by stage: with -Werror in the Release build users run (so the
# warnings only its inlining brings out fail here too), the browser build against it in Node and
# Chromium (scripts/test-web.sh), then with the software wide real in place of the x87 long
# double, then under AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets
# running briefly).
#
# Everything the stages need is installed first, while this command still has the terminal (sudo
# may ask for the password); the stages themselves read nothing from it. Every stage runs but one
# whose build it needs failed, and the run ends on a summary: each stage passed, failed or
# skipped (and why), and its time. A failed stage fails the run; with CI=true, so does a skipped
# one. VOLTKIT_JOBS caps the parallel jobs (all processors by default).
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${VOLTKIT_JOBS:-$(nproc)}

scripts/install-deps.sh run test web-build web-test || exit 1

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
names=() results=() times=() reasons=()
declare -A passed=()

# native_build DIR CMAKE_OPTION...: configures, builds and runs the tests of one build folder.
native_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null &&
    cmake --build "$dir" -j"$jobs" &&
    (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

# needs STAGE COMMAND...: runs the command once STAGE has passed, else skips.
needs() {
  if [[ ! -v "passed[$1]" ]]; then
    echo "SKIP: it needs $1, which did not pass"
    return 77
  fi
  "${@:2}"
}

# stage NAME DESCRIPTION COMMAND...: runs one stage. Status 0 is a pass and 77 a skip, whose
# reason is the last line the command printed; any other status is a failure.
stage() {
  local name=$1 description=$2 start=$SECONDS status result reason=
  shift 2
  echo "== $name: $description"
  "$@" </dev/null 2>&1 | tee "$logs/$name"
  status=${PIPESTATUS[0]}
  case $status in
    0) passed[$name]=1; result=passed ;;
    77) result=skipped
        reason=$(grep -v '^[[:space:]]*$' "$logs/$name" | tail -n 1 | sed 's/^SKIP: *//') ;;
    *) result=failed; reason="exit status $status" ;;
  esac
  echo "$name: $result${reason:+ ($reason)}"
  names+=("$name") results+=("$result") reasons+=("$reason")
  times+=("$(printf '%dm %02ds' $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
}

gcc=(-DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DVOLTKIT_WERROR=ON -DVOLTKIT_BENCH=ON)
clang=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVOLTKIT_WERROR=ON)

stage build-werror "g++ Release, warnings as errors, each benchmark run once" \
  native_build build-werror -DCMAKE_BUILD_TYPE=Release "${gcc[@]}"
stage build-web "the browser build (Emscripten) against build-werror, in Node and Chromium" \
  needs build-werror scripts/test-web.sh build-werror
stage build-soft "g++ Release with the software wide real, each benchmark run once" \
  needs build-werror native_build build-soft -DCMAKE_BUILD_TYPE=Release "${gcc[@]}" \
  -DVOLTKIT_SOFT_WIDE=ON -DVOLTKIT_REFERENCE_BUILD="$PWD/build-werror"
stage build-cross "voltkit-script for armhf and s390x under qemu-user, with the reference outputs" \
  scripts/test-cross.sh
stage build-sanitize "clang with AddressSanitizer, UndefinedBehaviorSanitizer and fuzzers" \
  native_build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "${clang[@]}" \
  -DVOLTKIT_SANITIZE=ON -DVOLTKIT_FUZZ=ON

echo
echo "== summary"
failed=0 skipped=0
for i in "${!names[@]}"; do
  printf '  %-16s %-8s %8s%s\n' "${names[i]}" "${results[i]}" "${times[i]}" \
    "${reasons[i]:+  ${reasons[i]}}"
  case ${results[i]} in
    failed) failed=$((failed + 1)) ;;
    skipped) skipped=$((skipped + 1)) ;;
  esac
done
ci_fails=no
if [ "$skipped" -gt 0 ] && [ "${CI:-}" = true ]; then
  echo "CI=true: a skipped stage fails the run"
  ci_fails=yes
fi
count="$((${#names[@]} - failed - skipped)) passed, $failed failed"
[ "$skipped" -gt 0 ] && count+=", $skipped skipped"
echo "$count"
[ "$failed" -eq 0 ] && [ $ci_fails = no ]
