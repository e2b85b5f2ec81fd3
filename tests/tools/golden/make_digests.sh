#!/usr/bin/env bash
# Prints one line per command of commands.txt: the SHA-256 of what crossings writes (standard
# output, then standard error), its exit status, and the arguments. The family options' output
# must not change: digests.txt holds these lines as the program wrote them before the families
# became descriptions, and crossings_golden compares against it.
# Usage: make_digests.sh CROSSINGS [COMMANDS]
set -uo pipefail
crossings=$1
commands=${2:-$(dirname "$0")/commands.txt}
while IFS= read -r args; do
  out=$(mktemp) err=$(mktemp)
  # shellcheck disable=SC2086
  timeout 300 "$crossings" $args >"$out" 2>"$err"
  status=$?
  printf '%s %s %s %s|%s\n' "$(sha256sum <"$out" | cut -c1-16)" "$(sha256sum <"$err" | cut -c1-16)" \
    "$status" "$args"
  rm -f "$out" "$err"
done <"$commands"
