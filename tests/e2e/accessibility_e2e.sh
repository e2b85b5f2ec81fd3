#!/usr/bin/env bash
# End-to-end test: a screen reader's view of the real window over AT-SPI, in its own Xvfb and private D-Bus session.
#
# Usage: accessibility_e2e.sh PROGRAM CROSSINGS OUTDIR
# atspi_reader.py does the reading and prints PASS/FAIL lines and "N passed, N failed"; the tree
# as read after the first GO is kept in OUTDIR/atspi_tree_go1.txt. Exit 0 only if all passed
# (77 = skipped: the tools are missing outside CI).
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM CROSSINGS OUTDIR" >&2
  exit 2
fi
prog=$1
crossings=$2
out=$3
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$here/../support/xsession.sh"

hint="scripts/setup test installs xvfb, xdotool, at-spi2-core, python3-gi and gir1.2-atspi-2.0"
xs_require_tools "$hint" Xvfb xdotool dbus-run-session timeout /usr/libexec/at-spi-bus-launcher \
  /usr/bin/python3
# Debian's own python3 holds the gi module; another python3 earlier on PATH may not.
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
  echo "missing: the Atspi bindings for /usr/bin/python3 ($hint)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

mkdir -p "$out"
work=$out/atspi-work
rm -rf "$work"
mkdir -p "$work"
xs_cleanup_on_exit

# -noreset: the accessibility bus launcher connects to X and leaves at once; a server that resets
# when its last client leaves would turn the program away in that moment.
if ! xs_start_xvfb "$work" -noreset; then
  echo "FAIL: Xvfb starts (its log: $work/xvfb.log)"
  exit 1
fi
echo "Xvfb on $DISPLAY"

runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/rc-atspi-runtime.XXXXXX")
xs_remove_on_exit "$runtime_dir"
# The reader, the accessibility bus and the program share one new session bus, which
# dbus-run-session sets up in place of the "disabled:" address the program's environment carries;
# it ends the bus and whatever still uses it when the reader exits.
xs_program_env "$runtime_dir" timeout 120 dbus-run-session -- \
  /usr/bin/python3 "$here/atspi_reader.py" "$prog" "$crossings" "$out" </dev/null
