#!/usr/bin/env bash
# End-to-end test: what a real screen reader (Orca) says of the window, in its own Xvfb, window manager and D-Bus session.
#
# Usage: orca_e2e.sh PROGRAM OUTDIR [laptop]   (laptop: Orca's laptop layout, the keyboard only)
# orca_driver.py starts the accessibility bus, speech-dispatcher (espeak-ng, audio into a file),
# Orca and the program, drives the window with xdotool and AT-SPI, and checks Orca's SPEECH OUTPUT
# lines; what Orca said is kept in OUTDIR/orca-work/speech.txt. Exit 0 only if all passed
# (77 = skipped: Orca or the X tools are missing outside CI).
set -uo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ] || { [ $# -eq 3 ] && [ "$3" != laptop ]; }; then
  echo "usage: $0 PROGRAM OUTDIR [laptop]" >&2
  exit 2
fi
prog=$1
out=$2
layout=${3:-}
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$here/../support/xsession.sh"

hint="scripts/setup test installs orca, speech-dispatcher, espeak-ng, xvfb, openbox and xdotool"
xs_require_tools "$hint" Xvfb openbox xdotool xprop dbus-run-session timeout orca \
  speech-dispatcher espeak-ng /usr/libexec/at-spi-bus-launcher /usr/bin/python3
if ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import orca.debug' \
  2>/dev/null; then
  echo "missing: Orca or the Atspi bindings for /usr/bin/python3 ($hint)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

mkdir -p "$out"
work=$(cd "$out" && pwd)/orca-work
rm -rf "$work"
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache"
xs_cleanup_on_exit

if ! xs_start_xvfb "$work" -noreset; then
  echo "FAIL: Xvfb starts (its log: $work/xvfb.log)"
  exit 1
fi
echo "Xvfb on $DISPLAY"
# Keys reach Orca only while a window has the focus: openbox gives it to the new window.
if ! xs_start_openbox "$work" </dev/null; then
  echo "FAIL: openbox starts (its log: $work/openbox.log)"
  exit 1
fi

runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/rc-orca-runtime.XXXXXX")
xs_remove_on_exit "$runtime_dir"
# Orca's settings, speech-dispatcher's socket and the ALSA file sink live in the test's own HOME
# and XDG directories (also when run as root), so nothing of the user's own desktop takes part.
xs_program_env "$runtime_dir" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  timeout 280 dbus-run-session -- /usr/bin/python3 "$here/orca_driver.py" "$prog" "$work" $layout </dev/null
