#!/usr/bin/env bash
# Whole-process time of crossings --check: one answer of 19 crossings (the window's order looked
# up too), one of 21 crossings with repeats, and a class of 500 answers in one run (the 486
# shortest answers of the three jealous husbands under the state rule and 14 of the window's
# longer ones). Figures only, nothing passes or fails.
# Usage: bench/solver/check.sh [BUILD_DIR]   (default build; needs hyperfine)
set -euo pipefail
cd "$(dirname "$0")/../.."
crossings=$(realpath "${1:-build}/tools/crossings")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
split() {  # a listing on standard input into one file a solution, named PREFIX-NNNN.txt
  awk -v p="$work/$1" '/^Solution/ { f = sprintf("%s-%04d.txt", p, ++n) } n { print > f }'
}
"$crossings" --no-repeat=state --max-crossings 11 | split shortest
"$crossings" | split window
long=$(grep -l '^19 ' "$work"/window-*.txt | head -n 1)
{ for _ in 1 2 3 4 5; do printf 'Aa -->\n<-- Aa\n'; done; "$crossings" 1; } >"$work/detour.txt"
cd "$work"
long=$(basename "$long")
class=(shortest-*.txt $(ls window-*.txt | tail -n 14))
echo "answers in the class: ${#class[@]}"
"$crossings" --check detour.txt | head -n 2
hyperfine -N --warmup 5 --runs 50 \
  "$crossings --check $long" \
  "$crossings --check detour.txt" \
  "$crossings --couples 3 --check detour.txt"
hyperfine -N --warmup 2 --runs 10 -n "500 answers in one run" \
  "$crossings --check ${class[*]}"
