#!/usr/bin/env bash
# Builds VOLT_KIT and starts it in this terminal, or with --window in a window of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
if [ "${1:-}" = --window ]; then
  shift
  if [ ! -x build/voltkit-window ]; then
    echo "error: build/voltkit-window was not built (is libsdl2-dev installed?)" >&2
    exit 1
  fi
  exec build/voltkit-window "$@"
fi
exec build/voltkit "$@"
