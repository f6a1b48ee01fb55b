#!/usr/bin/env bash
# Builds VOLT_KIT and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
if [[ ! -x build/voltkit ]]; then
  echo "run.sh: this version builds no voltkit executable yet" >&2
  exit 1
fi
exec build/voltkit "$@"
