#!/usr/bin/env bash
# Whole-process timings of the solver answers, side by side with the networkx script in one
# hyperfine run, and the process-time targets. Figures only, nothing passes or fails.
# Usage: bench/solver/compare.sh [BUILD_DIR]   (default build; needs hyperfine, python3-networkx)
# Uses crossings when it answers --shortest and --table, the solver_answer driver otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
script=bench/solver/networkx_shortest.py
crossings=$build/tools/crossings
answer=$build/bench/solver/solver_answer

if "$crossings" --shortest --couples 3 --boat 2 >/dev/null 2>&1; then
  shortest() { echo "$crossings --shortest --$1 $2 --boat $3"; }
  table() { echo "$crossings --table --$1 $2 --boat $3"; }
else
  echo "(crossings does not answer --shortest yet: timing the solver_answer driver)"
  shortest() { echo "$answer shortest $1 $2 $3"; }
  table() { echo "$answer table $1 $2 $3"; }
fi

json=$(mktemp)
trap 'rm -f "$json"' EXIT
# Median wall time of each command of the last hyperfine run, and the ratio of the second to the first.
medians() {
  /usr/bin/python3 - "$json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print(f"  median {r['median'] * 1000:9.2f} ms  (user {r['user'] * 1000:.1f} ms)  {r['command']}")
if len(results) == 2:
    print(f"  ratio of medians: {results[1]['median'] / results[0]['median']:.0f}x")
PY
}

for puzzle in "couples 8 4" "missionaries 200 4"; do
  set -- $puzzle
  echo "== $1 $2, boat $3: answers"
  ($(shortest "$1" "$2" "$3") || true) | head -n 5  # the counts, not the whole first solution
  /usr/bin/python3 "$script" "$1" "$2" "$3"
  hyperfine -N --warmup 3 --runs 30 --export-json "$json" \
    "$(shortest "$1" "$2" "$3")" "/usr/bin/python3 $script $1 $2 $3" >/dev/null
  medians
done

echo "== process time of the targets (user + system, /usr/bin/time)"
for command in "$(table couples 1-8 2-4)" "$(table missionaries 1-20 2-4)" \
               "$(shortest missionaries 1000 4)" "$(shortest couples 6 4)"; do
  /usr/bin/time -f "%U s user + %S s system, %M KiB  $command" $command >/dev/null
done
hyperfine -N --warmup 3 --runs 30 --export-json "$json" "$(table couples 1-8 2-4)" \
  "$(shortest missionaries 1000 4)" "$(shortest couples 6 4)" >/dev/null
medians
