#!/usr/bin/env bash
# Whole-process timings of described puzzles: every example's --shortest, and a 6-couples,
# boat-of-4 description side by side with the built-in --couples 6 --boat 4 --shortest (one
# hyperfine run, so the ratio is fair on a noisy machine). Figures only, nothing passes or fails.
# Usage: bench/solver/examples.sh [BUILD_DIR]   (default build; needs hyperfine)
set -euo pipefail
cd "$(dirname "$0")/../.."
crossings=${1:-build}/tools/crossings
json=$(mktemp)
trap 'rm -f "$json"' EXIT
medians() {
  python3 - "$json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print(f"  median {r['median'] * 1000:8.2f} ms  (user {r['user'] * 1000:.1f} ms)  {r['command']}")
if len(results) == 2:
    print(f"  ratio of medians: {results[0]['median'] / results[1]['median']:.2f}")
PY
}
commands=()
for f in examples/*.json; do commands+=("$crossings --puzzle $f --shortest"); done
echo "== every example's --shortest"
hyperfine -N --warmup 3 --runs 30 --export-json "$json" "${commands[@]}" >/dev/null
medians
echo "== 6 couples, boat of 4: the description against the built-in family"
hyperfine -N --warmup 3 --runs 30 --export-json "$json" \
  "$crossings --puzzle bench/solver/couples-6-boat-4.json --shortest" \
  "$crossings --couples 6 --boat 4 --shortest" >/dev/null
medians
