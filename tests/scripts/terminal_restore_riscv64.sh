#!/usr/bin/env bash
# The terminal's signal handling compiles for riscv64, whose compiler makes no promise of
# lock-free atomics narrower than a word. Usage: terminal_restore_riscv64.sh BUILD_DIR (unused)
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
compiler=riscv64-linux-gnu-g++
if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "SKIP: $compiler is not installed"
    exit 77
fi
status=0
for file in terminal_restore.cpp terminal_wake.cpp; do
    "$compiler" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$top" \
        "$top/platform/terminal/$file" || { echo "FAIL: $file does not compile for riscv64"; status=1; }
done
[[ $status -eq 0 ]] && echo "the terminal's signal handling compiles for riscv64"
exit $status
