#!/usr/bin/env bash
# Cross-builds voltkit-script alone (VOLTKIT_SCRIPT_ONLY) for a 32-bit and a big-endian machine,
# armhf and s390x, with Debian's cross compilers, and runs its tests under qemu-user: above all
# the reference outputs (tests/reference/), so the same bits are checked on both.
# Usage: scripts/test-cross.sh [TRIPLET...] (default: arm-linux-gnueabihf s390x-linux-gnu)
# Builds into build-cross-ARCH/. Exits 77 (skipped) when no target's compiler and qemu are here
# (scripts/install-deps.sh installs them for the tests).
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${VOLTKIT_JOBS:-$(nproc)}
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(arm-linux-gnueabihf s390x-linux-gnu)

# qemu-user's name for the machine of a triplet (as in cmake/debian-cross.cmake).
qemu_for() {
  case $1 in
    arm-*) echo qemu-arm ;;
    i686-*) echo qemu-i386 ;;
    *) echo "qemu-${1%%-*}" ;;
  esac
}

ran=0
failed=()
for triplet in "${targets[@]}"; do
  build=build-cross-${triplet%%-*}
  qemu=$(qemu_for "$triplet")
  if ! command -v "$triplet-g++" >/dev/null || ! command -v "$qemu" >/dev/null; then
    echo "== $build: SKIP, $triplet-g++ or $qemu is not installed"
    continue
  fi
  echo "== $build: voltkit-script for $triplet, tested under $qemu"
  ran=$((ran + 1))
  start=$SECONDS
  if ! cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake \
        -DVOLTKIT_CROSS_TRIPLET="$triplet" -DVOLTKIT_SCRIPT_ONLY=ON -DCMAKE_BUILD_TYPE=Release \
        -DVOLTKIT_WERROR=ON >/dev/null ||
     ! cmake --build "$build" -j"$jobs"; then
    failed+=("$triplet (build)")
    continue
  fi
  # The sources' formatting is the native builds' to check.
  (cd "$build" && ctest --output-on-failure -j"$jobs" -E '^script\.clang_format$' </dev/null) ||
    failed+=("$triplet (tests)")
  echo "$build: $((SECONDS - start)) s"
done

if [[ $ran -eq 0 ]]; then
  echo "SKIP: no cross compiler and qemu-user here (scripts/install-deps.sh installs them)"
  exit 77
fi
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "FAIL: ${failed[*]}"
  exit 1
fi
