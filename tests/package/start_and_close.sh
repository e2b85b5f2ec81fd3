#!/usr/bin/env bash
# Starts a river-crossing binary in its own Xvfb, waits for its window and closes it as a user
# does (Alt+F4 under openbox); passes when the program then exits with status 0. With a desktop
# entry, the window's WM_CLASS must also be the entry's StartupWMClass, by which desktops match
# the window to the entry (and so to its name and icon).
# Usage: start_and_close.sh PROGRAM WORKDIR [DESKTOP_ENTRY]  (exit 77 = X tools missing outside CI)
set -uo pipefail
prog=$1
work=$2
entry=${3:-}
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
xs_require_tools "scripts/setup test installs xvfb xdotool x11-utils openbox" Xvfb xdotool xprop openbox timeout

die() {
  echo "FAIL: $*"
  [ -s "$work/program.log" ] && { echo "--- program output ---"; cat "$work/program.log"; }
  exit 1
}

rm -rf "$work" && mkdir -p "$work"
xs_cleanup_on_exit
xs_start_xvfb "$work" || die "Xvfb did not report a display (log: $work/xvfb.log)"
xs_start_openbox "$work" <<'XML' || die "openbox did not start within 10 s (log: $work/openbox.log)"
    <keybind key="A-F4"><action name="Close"/></keybind>
XML

xs_program_env "$work/runtime" "$prog" </dev/null >"$work/program.log" 2>&1 &
prog_pid=$!
xs_track "$prog_pid"
xs_find_window "$prog_pid" 300 || die "no visible river-crossing window within 30 s"
if [ -n "$entry" ]; then
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [ -n "$wm_class" ] || die "$entry has no StartupWMClass"
  got=$(xprop -id "$wid" WM_CLASS)
  grep -q ", \"$wm_class\"\$" <<<"$got" ||
    die "the window's $got, the desktop entry's StartupWMClass is $wm_class"
fi
has_frame() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
xs_wait_for --alive "$xs_openbox_pid" 100 has_frame || die "openbox did not manage the window within 10 s"
timeout 10 xdotool windowactivate --sync "$wid" 2>>"$work/xdotool.log" || die "openbox did not activate the window"
xdotool key alt+F4
xs_wait_exit "$prog_pid" || die "the program did not exit within 10 s of Alt+F4"
[ "$xs_status" -eq 0 ] || die "the program exited with status $xs_status"
echo "PASS: $prog showed its window and exited with status 0 when it was closed"
