#!/usr/bin/env bash
# Start-up to first paint and peak memory of river-crossing against a bare Qt window of the same
# size and flags (the toolkit's floor), side by side in one run under Xvfb (xcb, no window
# manager). A third program, the bare window with a label and a button in Arial, shows how much of
# the difference any window with captions pays for fonts.
#
# Usage: bench/startup/measure.sh [BUILD_DIR [RUNS [EARLIER_PROGRAM]]]   (defaults: build, 11)
# Starts the programs alternately RUNS times each through startup_probe, which times exec to
# mapped and to first paint from outside (the programs are not changed for it) and reads each
# run's peak resident set size. Prints every run, then the medians and the ratios. With
# EARLIER_PROGRAM (a river-crossing built before a change) that one runs in the same rounds too,
# and its medians follow.
set -uo pipefail
# shellcheck source=SCRIPTDIR/../../tests/support/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/xsession.sh"

build=${1:-build}
runs=${2:-11}
earlier=${3:-}
probe=$build/bench/startup/startup_probe
program=$build/ui/river-crossing
bare=$build/bench/startup/bare_window
for f in "$probe" "$program" "$bare" ${earlier:+"$earlier"}; do
  [ -x "$f" ] || { echo "not built: $f (cmake --build $build)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/setup test installs it)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/rc-startup.XXXXXX")
xs_remove_on_exit "$work"
xs_cleanup_on_exit

# A white root: until the window paints, the probe points show white, never a colour of ours.
xs_start_xvfb "$work" -wr || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }

# The same environment for all; the desktop's own theme and scaling stay out of it.
run_one() { # NAME PROGRAM [ARG]
  xs_program_env "$work/runtime" "$probe" 204 104 "${@:2}" </dev/null 2>>"$work/probe.log" |
    sed "s/^/$1 /"
}

# One warm-up start each, not counted: the first start reads the libraries and fonts from disk.
run_one warmup "$bare" >/dev/null
run_one warmup "$bare" --with-text >/dev/null
run_one warmup "$program" >/dev/null
[ -n "$earlier" ] && run_one warmup "$earlier" >/dev/null

for ((i = 1; i <= runs; i++)); do
  run_one bare "$bare"
  run_one bare+text "$bare" --with-text
  run_one river-crossing "$program"
  [ -n "$earlier" ] && run_one earlier "$earlier"
done | tee "$work/runs"

programs=3
[ -n "$earlier" ] && programs=4
if [ "$(grep -c status=0 "$work/runs")" -ne $((programs * runs)) ]; then
  echo "some runs failed:" >&2
  cat "$work/probe.log" >&2
  exit 1
fi

awk '
  function median(name, key,   n, i, j, t, v) {
    n = 0
    for (i = 1; i <= count[name]; i++) v[++n] = val[name, key, i]
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j > 0 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  {
    name = $1; c = ++count[name]
    for (f = 2; f <= NF; f++) { split($f, kv, "="); val[name, kv[1], c] = kv[2] }
  }
  END {
    for (k = 1; k <= 3; k++) {
      key = k == 1 ? "mapped_ms" : k == 2 ? "painted_ms" : "maxrss_kib"
      b[k] = median("bare", key); t[k] = median("bare+text", key); r[k] = median("river-crossing", key)
    }
    printf "\nmedians of %d runs each     bare   bare+text   river-crossing   river-crossing / bare   / bare+text\n", count["bare"]
    printf "exec to mapped (ms)     %7.1f   %9.1f   %14.1f   %20.3fx   %9.3fx\n", b[1], t[1], r[1], r[1] / b[1], r[1] / t[1]
    printf "exec to first paint (ms)%7.1f   %9.1f   %14.1f   %20.3fx   %9.3fx   (target: <= 1.10x bare+text)\n", b[2], t[2], r[2], r[2] / b[2], r[2] / t[2]
    printf "peak resident (MiB)     %7.1f   %9.1f   %14.1f   %+19.1f MiB  %+8.1f MiB  (target: <= +2 MiB over bare+text)\n", b[3] / 1024, t[3] / 1024, r[3] / 1024, (r[3] - b[3]) / 1024, (r[3] - t[3]) / 1024
    if (count["earlier"] > 0) {
      e2 = median("earlier", "painted_ms"); e3 = median("earlier", "maxrss_kib")
      printf "earlier program: first paint %.1f ms (%.3fx bare+text; this one / earlier %.3fx), peak resident %.1f MiB\n", e2, e2 / t[2], r[2] / e2, e3 / 1024
    }
  }' "$work/runs"
