#!/usr/bin/env bash
# Checks that the shipped binaries are built hardened: PIE, stack protector, fortified calls,
# read-only relocations and immediate binding, as hardening-check reads them from the files.
#
# Usage: hardening.sh BUILD_TYPE BINARY...
# Debug builds are not hardened on purpose (_FORTIFY_SOURCE needs optimisation): skipped (77).
# --nocfprotection: Debian 12's crt1.o carries no CET marks, so no binary of ours can have them.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_TYPE BINARY..." >&2
  exit 2
fi
build_type=$1
shift

if [ "$build_type" = Debug ] || [ -z "$build_type" ]; then
  echo "SKIP: a ${build_type:-untyped} build is not the hardened one; build with -DCMAKE_BUILD_TYPE=Release"
  exit 77
fi
if ! command -v hardening-check >/dev/null 2>&1; then
  echo "missing tool: hardening-check (package devscripts; scripts/setup test installs it)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

failed=0
for binary in "$@"; do
  if hardening-check --nocfprotection "$binary"; then
    echo "PASS: $binary"
  else
    echo "FAIL: $binary"
    failed=1
  fi
done
exit "$failed"
