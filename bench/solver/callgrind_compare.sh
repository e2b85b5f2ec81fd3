#!/usr/bin/env bash
# Instructions (callgrind Ir) of the solver's work in two builds side by side: each benchmark of
# bench_solver run once, and every example's --shortest, with the ratio new/old. Instruction
# counts do not depend on the machine's load, so a small change shows. Figures only.
# Usage: bench/solver/callgrind_compare.sh OLD_BUILD NEW_BUILD [SOURCE_DIR]
set -euo pipefail
old=$1 new=$2 src=${3:-$(dirname "$0")/../..}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
ir() {  # the total instructions of one command
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$@" >/dev/null 2>"$out/log"
  grep -o 'Collected : [0-9]*' "$out/log" | grep -o '[0-9]*$'
}
row() {  # name, then the command with BUILD standing for the build folder
  local name=$1
  shift
  local a b
  a=$(ir "${@//BUILD/$old}")
  b=$(ir "${@//BUILD/$new}")
  printf '%-44s %15s %15s %8s\n' "$name" "$a" "$b" "$(python3 -c "print(f'{$b / $a:.4f}')")"
}
printf '%-44s %15s %15s %8s\n' "what" "old Ir" "new Ir" "new/old"
for b in $("$new/bench/solver/bench_solver" --benchmark_list_tests); do
  row "$b" BUILD/bench/solver/bench_solver "--benchmark_filter=^${b}\$" \
    --benchmark_min_time=0
done
for f in "$src"/examples/*.json; do
  # A description the old build cannot read (a construct it lacks) has nothing to compare.
  "$old/tools/crossings" --puzzle "$f" --shortest >/dev/null 2>&1 || continue
  row "$(basename "$f") --shortest" BUILD/tools/crossings --puzzle "$f" --shortest
done
