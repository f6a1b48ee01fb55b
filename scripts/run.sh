#!/usr/bin/env bash
# Builds VOLT_KIT and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
exec build/voltkit "$@"
