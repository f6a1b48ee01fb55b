#!/usr/bin/env bash
# Builds and runs every test three times: with -Werror in the Release build users run (so the
# warnings only its inlining brings out fail here too), then with the software wide real in place
# of the x87 long double, then under AddressSanitizer and UndefinedBehaviorSanitizer (clang, with
# the fuzz targets running briefly). The browser build is checked against the first of them
# (scripts/test-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

echo "== build-werror: g++ Release, warnings as errors, each benchmark run once"
cmake -S . -B build-werror -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_WERROR=ON -DVOLTKIT_BENCH=ON \
      -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc >/dev/null
cmake --build build-werror -j"$jobs"
(cd build-werror && ctest --output-on-failure -j"$jobs" </dev/null)

echo "== build-web: the browser build (Emscripten) against build-werror, in Node and Chromium"
web_status=0
scripts/test-web.sh build-werror </dev/null || web_status=$?
if [ "$web_status" -eq 77 ]; then
  echo "build-web: skipped"
elif [ "$web_status" -ne 0 ]; then
  exit "$web_status"
fi

echo "== build-soft: g++ Release with the software wide real, each benchmark run once"
cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_WERROR=ON -DVOLTKIT_SOFT_WIDE=ON \
      -DVOLTKIT_BENCH=ON \
      -DVOLTKIT_REFERENCE_BUILD="$PWD/build-werror" \
      -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc >/dev/null
cmake --build build-soft -j"$jobs"
(cd build-soft && ctest --output-on-failure -j"$jobs" </dev/null)

echo "== build-sanitize: clang with AddressSanitizer, UndefinedBehaviorSanitizer and fuzzers"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOLTKIT_WERROR=ON \
      -DVOLTKIT_SANITIZE=ON -DVOLTKIT_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-sanitize && ctest --output-on-failure -j"$jobs" </dev/null)
