#!/usr/bin/env bash
# Builds VOLT_KIT and starts it in this terminal, or with --window in a window of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
# The first build shows its progress; later ones stay quiet unless they fail.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() {
  "$@" >"$log" 2>&1 || { cat "$log" >&2; echo "error: the build failed" >&2; exit 1; }
}
if [ -x build/voltkit ]; then
  quietly cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF
  quietly cmake --build build -j"$(nproc)"
else
  echo "building VOLT_KIT (first build, about a minute)..."
  quietly cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF
  cmake --build build -j"$(nproc)" || { echo "error: the build failed" >&2; exit 1; }
fi
rm -f "$log"
trap - EXIT
if [ "${1:-}" = --window ]; then
  shift
  if [ ! -x build/voltkit-window ]; then
    echo "error: build/voltkit-window was not built (is libsdl2-dev installed?)" >&2
    exit 1
  fi
  exec build/voltkit-window "$@"
fi
exec build/voltkit "$@"
