#!/usr/bin/env bash
# Runs one command under valgrind memcheck and passes only if it exits as expected with no error.
#
# Usage: valgrind_run.sh EXPECTED_STATUS SUPPRESSIONS LOG -- COMMAND [ARG...]
# Any memcheck error, and any definitely lost block, makes valgrind end the run with status 99,
# which no command we check uses, so a memory fault can never pass for the expected status.
# The whole valgrind log is kept in LOG and its summary printed.
set -uo pipefail

if [ $# -lt 5 ] || [ "$4" != -- ]; then
  echo "usage: $0 EXPECTED_STATUS SUPPRESSIONS LOG -- COMMAND [ARG...]" >&2
  exit 2
fi
expected=$1 supp=$2 log=$3
shift 4

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed (scripts/setup test installs it)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

# libdbus forks a helper and leaves a thread behind unless the session bus is switched off.
export DBUS_SESSION_BUS_ADDRESS=disabled:

mkdir -p "$(dirname "$log")"
start=$(date +%s)
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --num-callers=40 \
  --suppressions="$supp" --log-file="$log" "$@"
status=$?
echo "--- valgrind summary ($(($(date +%s) - start)) s, full log: $log) ---"
grep -E 'definitely lost:|indirectly lost:|ERROR SUMMARY:' "$log" | sed 's/^==[0-9]*== *//'

if [ "$status" -eq 99 ]; then
  echo "FAIL: valgrind found errors or definite leaks:"
  grep -A30 -E '== (Invalid|Conditional jump|Use of uninitialised|Syscall param|Mismatched|Source and destination|.* are definitely lost)' "$log" | head -300
  echo "(to see where uninitialised values come from, add --track-origins=yes)"
  exit 1
fi
if [ "$status" -ne "$expected" ]; then
  echo "FAIL: exit status $status, expected $expected"
  exit 1
fi
echo "PASS: exit status $status, no memcheck error, no definite leak"
