#!/usr/bin/env bash
# voltkit-script under Node (the WebAssembly build) against the native one, on the same key
# scripts: the median time of each and their ratio. The scripts: 1 MiB of keys typed at the menu,
# where the per-key path dominates (reading, queueing, taking a key), and 256 KiB of rounds of
# option 2, where the program's own work does.
# Usage: script_node_bench.sh NATIVE_VOLTKIT_SCRIPT NODE_SCRIPT [--runs N]
#   e.g. bench/script_node_bench.sh build-werror/voltkit-script build-web/voltkit-script.js
set -euo pipefail
native=${1:?usage: script_node_bench.sh NATIVE_VOLTKIT_SCRIPT NODE_SCRIPT [--runs N]}
node_script=${2:?usage: script_node_bench.sh NATIVE_VOLTKIT_SCRIPT NODE_SCRIPT [--runs N]}
runs=10
if [ "${3:-}" = --runs ]; then runs=${4:?--runs needs a number}; fi
for tool in hyperfine node; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$native" ] || { echo "error: $native is not built" >&2; exit 1; }
[ -f "$node_script" ] || { echo "error: $node_script is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Keys the menu takes and passes over; then rounds of option 2 (12 V, 2 A, back to the menu).
head -c 1048576 /dev/zero | tr '\0' 'x' >"$work/keys.keys"
round=$'212\n2\nx'
for _ in $(seq $((262144 / ${#round}))); do printf '%s' "$round"; done >"$work/option2.keys"

warmup=1
[ "$runs" -gt 1 ] || warmup=0
echo "voltkit-script, Node against native, median of $runs runs:"
for script in keys option2; do
  hyperfine -N --style none --warmup "$warmup" --runs "$runs" --export-json "$work/$script.json" \
    "$native --keys $work/$script.keys" "node $node_script --keys $work/$script.keys" >/dev/null
  node -e '
    const results = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).results;
    const median = (times) => {
      const t = [...times].sort((a, b) => a - b), m = t.length >> 1;
      return t.length % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
    };
    const [native, node] = results.map((r) => median(r.times));
    console.log(`  ${process.argv[2].padEnd(34)} native ${native.toFixed(3)} s` +
                `  Node ${node.toFixed(3)} s  Node/native ${(node / native).toFixed(2)}`);
  ' "$work/$script.json" "$([ $script = keys ] && echo "1 MiB of keys at the menu" ||
                             echo "256 KiB of option 2 rounds")"
done
