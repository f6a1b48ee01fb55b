#!/usr/bin/env bash
# voltkit-script under Node (the WebAssembly build) against the native one, on the same key
# scripts: the median time of each and the median ratio of the two. The scripts: 1 MiB of keys typed at the menu,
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

# Each pair of runs is taken back to back, the two in turns first, so that a machine whose speed
# drifts (a shared or virtual one) slows both alike; the ratio is the median of the pairs' ratios.
echo "voltkit-script, Node against native, median of $runs pairs of runs:"
for script in keys option2; do
  native_command="$native --keys $work/$script.keys"
  node_command="node $node_script --keys $work/$script.keys"
  # One run of each first, unmeasured, brings the files into the page cache (not for one pair,
  # the test command's single run of the benchmark).
  if [ "$runs" -gt 1 ]; then
    hyperfine -N --style none --runs 1 "$native_command" "$node_command" >/dev/null
  fi
  for pair in $(seq "$runs"); do
    if [ $((pair % 2)) -eq 1 ]; then
      hyperfine -N --style none --runs 1 --export-json "$work/$script-$pair.json" \
        "$native_command" "$node_command" >/dev/null
    else
      hyperfine -N --style none --runs 1 --export-json "$work/$script-$pair.json" \
        "$node_command" "$native_command" >/dev/null
    fi
  done
  node -e '
    const [work, script, runs, label] = process.argv.slice(1);
    const median = (values) => {
      const t = [...values].sort((a, b) => a - b), m = t.length >> 1;
      return t.length % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
    };
    const native = [], node = [];
    for (let pair = 1; pair <= Number(runs); ++pair) {
      const results = JSON.parse(require("fs").readFileSync(`${work}/${script}-${pair}.json`)).results;
      for (const r of results) (r.command.startsWith("node ") ? node : native).push(r.times[0]);
    }
    const ratio = median(node.map((t, i) => t / native[i]));
    console.log(`  ${label.padEnd(34)} native ${median(native).toFixed(3)} s` +
                `  Node ${median(node).toFixed(3)} s  Node/native ${ratio.toFixed(2)}`);
  ' "$work" "$script" "$runs" "$([ $script = keys ] && echo "1 MiB of keys at the menu" ||
                                 echo "256 KiB of option 2 rounds")"
done
