#!/usr/bin/env bash
# cmake --install into a temporary prefix: the programs, their man pages, the README and docs, the
# desktop entry and icon of the window front end; the installed programs run from there.
# Usage: install_prefix.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: install_prefix.sh BUILD_DIR}" && pwd)
here=$(dirname "$0")
if [[ -n ${VOLTKIT_CROSS_TARGET-} ]]; then
  echo "SKIP: a cross build for $VOLTKIT_CROSS_TARGET is not installed or packaged here"
  exit 77
fi
source "$here/lib/installed_tree.sh"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
with_window=no
[[ -x "$build/voltkit-window" ]] && with_window=yes
with_terminal=no
[[ -x "$build/voltkit" ]] && with_terminal=yes
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

if ! out=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
  echo "FAIL: cmake --install: $out"
  exit 1
fi
check_installed_tree "$prefix" "$version" "$with_window" "$with_terminal"

[[ $failures -eq 0 ]] && echo "ok: $(find "$prefix" -type f | wc -l) files installed"
exit $((failures > 0))
