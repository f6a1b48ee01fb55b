#!/usr/bin/env bash
# Installs the Debian packages VOLT_KIT needs to build and test, when any are missing.
# With --web, those of the browser build and its tests instead (Emscripten, Chromium, npm).
set -euo pipefail

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libncurses-dev libpng-dev
          clang clang-format libclang-rt-14-dev tmux console-setup-linux console-data libbenchmark-dev
          zlib1g-dev libsdl2-dev dpkg-dev lintian man-db desktop-file-utils g++-riscv64-linux-gnu)
if [ "${1:-}" = "--web" ]; then
  packages=(emscripten node-acorn chromium)
  # Debian's nodejs comes without npm; other builds of Node bring their own.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  run=(sudo)
else
  echo "error: these packages are missing and this user can neither run apt-get nor sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "ask an administrator to run: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
