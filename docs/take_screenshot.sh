#!/usr/bin/env bash
# Takes the README's picture of the window: the program in its own Xvfb (the test suite's X
# session), GO pressed once so that the first solution shows, the client area saved as PNG.
# Usage: docs/take_screenshot.sh [PROGRAM [OUTPUT]]
#   (defaults: build/ui/river-crossing and docs/river-crossing.png, from the top of the tree)
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prog=${1:-$top/build/ui/river-crossing}
out=${2:-$top/docs/river-crossing.png}
# shellcheck source=SCRIPTDIR/../tests/support/xsession.sh
source "$top/tests/support/xsession.sh"
xs_require_tools "scripts/setup test installs xvfb xdotool imagemagick" Xvfb xdotool /usr/bin/import md5sum

die() {
  echo "take_screenshot: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/rc-screenshot.XXXXXX")
xs_cleanup_on_exit
xs_remove_on_exit "$work"
xs_start_xvfb "$work" || die "Xvfb did not report a display"
xs_program_env "$work/runtime" "$prog" </dev/null >"$work/program.log" 2>&1 &
prog_pid=$!
xs_track "$prog_pid"
xs_find_window "$prog_pid" 300 || die "no river-crossing window within 30 s"

# The window's picture once it holds still (two equal grabs 0.1 s apart).
shot() { /usr/bin/import -window "$wid" -depth 8 ppm:- 2>/dev/null | md5sum; }
settled() {
  local last="" sum i
  for ((i = 0; i < 100; i++)); do
    sum=$(shot)
    [ "$sum" = "$last" ] && return 0
    last=$sum
    sleep 0.1
  done
  return 1
}
settled || die "the window never held still"
xdotool mousemove --window "$wid" 149 28 click 1  # the centre of GO
# The pointer off the window, so that GO is not shown hovered (the page's picture has no hover).
xdotool mousemove 0 0
sleep 0.2
settled || die "the window never held still after GO"
# -strip: no time stamps in the file, so that the same picture gives the same bytes.
/usr/bin/import -window "$wid" -strip "$out" || die "import failed"
echo "$out"
