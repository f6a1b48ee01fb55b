#!/usr/bin/env bash
# Checks that every C++ source in the repository is formatted by the project's .clang-format.
# Usage: clang_format.sh BUILD_DIR (unused; the sources are found from this script's place).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v clang-format >/dev/null 2>&1; then
    echo "SKIP: clang-format is not installed"
    exit 77
fi
cd "$top" || exit 1
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: not a git checkout"
    exit 77
fi
unformatted=()
while IFS= read -r -d '' file; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.hpp')
if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "not formatted with clang-format:"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "all sources formatted"
