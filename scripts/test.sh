#!/usr/bin/env bash
# Builds and runs every test three times: with -Werror in the Release build users run (so the
# warnings only its inlining brings out fail here too), then with the software wide real in place
# of the x87 long double, then under AddressSanitizer and UndefinedBehaviorSanitizer (clang, with
# the fuzz targets running briefly).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

echo "== build-werror: g++ Release, warnings as errors"
cmake -S . -B build-werror -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_WERROR=ON \
      -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc >/dev/null
cmake --build build-werror -j"$jobs"
(cd build-werror && ctest --output-on-failure -j"$jobs" </dev/null)

echo "== build-soft: g++ Release with the software wide real"
cmake -S . -B build-soft -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_WERROR=ON -DVOLTKIT_SOFT_WIDE=ON \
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
