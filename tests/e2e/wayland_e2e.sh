#!/usr/bin/env bash
# End-to-end test on Wayland: the program in a nested weston (x11 backend in the test's own Xvfb), driven with xdotool, checked on weston's screenshots.
#
# Usage: wayland_e2e.sh PROGRAM PROBE OUTDIR
# PROBE is platform_nodisplay_probe: it starts the toolkit as the program does and prints the
# platform it got, for the table of display choices. Every check prints PASS or FAIL; a failed
# check leaves a screenshot under OUTDIR/failed/, and OUTDIR/shots/ keeps one screenshot of each
# step of the run. The last line is "N passed, N failed"; the exit code is 0 only if nothing
# failed (77 = skipped: weston or the X tools are missing outside CI).
# shellcheck disable=SC2317  # the check functions are reached through check() and traps
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM PROBE OUTDIR" >&2
  exit 2
fi
prog=$1
probe=$2
out=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Under LeakSanitizer (the sanitizer build runs this test too): what Qt's Wayland platform leaves.
lsan_options="suppressions=$here/wayland.lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Mesa's drivers have no frame pointers and are unloaded before the leak report, so the fast
# unwinder stops inside them and no suppression can match their callers: unwind fully (this
# only slows allocation, and only under the sanitizer).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
# shellcheck source=SCRIPTDIR/../support/window_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/window_checks.sh"

xs_require_tools "scripts/setup test installs weston qt6-wayland xvfb xdotool imagemagick" \
  Xvfb xdotool weston weston-debug weston-screenshooter /usr/bin/convert md5sum timeout
for f in "$prog" "$probe"; do
  if [ ! -x "$f" ]; then
    echo "program not found or not executable: $f" >&2
    exit 1
  fi
done

mkdir -p "$out"
rm -rf "$out/failed" "$out/work" "$out/shots"
mkdir -p "$out/work/shooter" "$out/shots"
work=$out/work

prog_pid=""
xs_cleanup_on_exit

# weston's own private runtime directory: its socket is libwayland's default name there.
wl_runtime=$(mktemp -d "${TMPDIR:-/tmp}/rc-wayland-runtime.XXXXXX")
chmod 0700 "$wl_runtime"
xs_remove_on_exit "$wl_runtime"
readonly wl_socket=wayland-0

wl_env() { env -u DISPLAY XDG_RUNTIME_DIR="$wl_runtime" WAYLAND_DISPLAY=$wl_socket "$@"; }

# The whole output of weston as a PNG (weston-screenshooter writes into the current directory).
screenshot() {
  (
    cd "$work/shooter" || exit 1
    rm -f wayland-screenshot-*.png
    wl_env timeout 10 weston-screenshooter >/dev/null 2>&1 || exit 1
    mv wayland-screenshot-*.png "$1"
  )
}

# Wayland support of the toolkit (qt6-wayland): its platform names come from the probe itself.
wayland_plugin() {
  local names
  names=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=bogus "$probe" 2>&1)
  [[ $names =~ (:|,)\ wayland(,|$) ]]
}
if ! wayland_plugin; then
  echo "the toolkit has no Wayland platform (scripts/setup test installs qt6-wayland)" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

# --- X server and nested weston -----------------------------------------------------------------

if ! xs_start_xvfb "$work"; then
  fail "Xvfb starts" "Xvfb did not report a display; its log: $work/xvfb.log"
  finish
fi
x_display=$DISPLAY
echo "Xvfb on $x_display"

XDG_RUNTIME_DIR=$wl_runtime weston --backend=x11-backend.so --use-pixman --debug --no-config \
  --idle-time=0 --socket=$wl_socket --width=1280 --height=1024 </dev/null >"$work/weston.log" 2>&1 &
weston_pid=$!
xs_track "$weston_pid"
weston_ready() { [ -S "$wl_runtime/$wl_socket" ] && wl_env timeout 5 weston-debug scene-graph 2>/dev/null | grep -q 'panel for output'; }
if ! xs_wait_for --alive "$weston_pid" "$tries" weston_ready; then
  fail "weston starts nested in Xvfb" "no socket or no desktop panel within the wait; its log: $work/weston.log"
  finish
fi
pass "weston starts nested in Xvfb"

# --- which platform the program gets ------------------------------------------------------------

# probe_case DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM EXPECTED ("-" = unset): EXPECTED is the
# platform printed, or "error: TEXT" for exit status 1 with one line on standard error that holds
# TEXT.
probe_case() {
  local vars=(-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM) got rc lines
  [ "$1" != - ] && vars+=(DISPLAY="$1")
  [ "$2" != - ] && vars+=(WAYLAND_DISPLAY="$2")
  [ "$3" != - ] && vars+=(QT_QPA_PLATFORM="$3")
  got=$(env "${vars[@]}" XDG_RUNTIME_DIR="$wl_runtime" QT_SCALE_FACTOR=1 \
        DBUS_SESSION_BUS_ADDRESS=disabled: LSAN_OPTIONS="$lsan_options" \
        timeout 20 "$probe" 2>"$work/probe.err")
  rc=$?
  if [[ $4 == error:* ]]; then
    lines=$(wc -l <"$work/probe.err")
    [ "$rc" = 1 ] && [ "$lines" = 1 ] && grep -qF "${4#error: }" "$work/probe.err" ||
      { echo "exit $rc, standard error:"; cat "$work/probe.err"; return 1; }
  else
    same "platform and exit code" "$got $rc" "$4 0" || { cat "$work/probe.err"; return 1; }
  fi
}
while read -r d w q want; do
  check "platform for DISPLAY=$d WAYLAND_DISPLAY=$w QT_QPA_PLATFORM=$q: $want" \
    probe_case "$d" "$w" "$q" "$want"
done <<EOF
$x_display $wl_socket - xcb
- $wl_socket - wayland
- - - wayland
:4711 $wl_socket - wayland
$x_display $wl_socket wayland wayland
$x_display - wayland wayland
$x_display $wl_socket xcb xcb
- $wl_socket xcb error: xcb needs DISPLAY, which is not set
$x_display - bogus error: unknown platform "bogus" (QT_QPA_PLATFORM=bogus); the platforms are:
$x_display $wl_socket ; xcb
- $wl_socket ;; wayland
EOF

# The compositor links the window to its desktop entry by the app_id: the entry's own name.
app_id_case() {
  wl_env WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR=1 \
    DBUS_SESSION_BUS_ADDRESS=disabled: LSAN_OPTIONS="$lsan_options" \
    timeout 20 "$probe" --form >/dev/null 2>"$work/app_id.log"
  grep -q 'set_app_id("io.github.rivercrossing.RiverCrossing")' "$work/app_id.log" ||
    { grep 'set_app_id' "$work/app_id.log" || echo "no set_app_id request"; return 1; }
}
check "app_id io.github.rivercrossing.RiverCrossing (the desktop entry's name)" app_id_case

# --- the program on Wayland ---------------------------------------------------------------------

env -u DISPLAY -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
    -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING -u QT_STYLE_OVERRIDE \
    XDG_RUNTIME_DIR="$wl_runtime" WAYLAND_DISPLAY=$wl_socket QT_SCALE_FACTOR=1 \
    DBUS_SESSION_BUS_ADDRESS=disabled: WAYLAND_DEBUG=client \
    LSAN_OPTIONS="$lsan_options" \
    "$prog" </dev/null >"$work/program.log" 2>&1 &
prog_pid=$!
xs_track "$prog_pid"

# Where the window is, from weston's scene graph: "SX SY SW SH CX CY CW CH", its surface (with
# the title bar Qt draws) and its client area (the opaque part Qt declares; the whole surface
# when fully opaque, as in fullscreen). Nothing when weston shows no such window.
window_geometry() {
  wl_env timeout 5 weston-debug scene-graph 2>/dev/null | awk -v cap="$caption" '
    index($0, "top-level window '"'"'" cap "'"'"'") { inside = 1; next }
    inside && /^[ \t]*(View|Layer)/ { inside = 0 }
    inside && /position:/ { gsub(/[(),>:-]/, " "); sx = $2; sy = $3; ex = $4; ey = $5; found = 1 }
    inside && /opaque: \(/ { gsub(/[][(),>:-]/, " "); cx = $2; cy = $3; cex = $4; cey = $5; opaque = 1 }
    END {
      if (!found) exit 1
      if (!opaque) { cx = sx; cy = sy; cex = ex; cey = ey }
      print sx, sy, ex - sx, ey - sy, cx, cy, cex - cx, cey - cy
    }'
}
read_geometry() { read -r sx sy sw sh cx cy cw ch < <(window_geometry) && [ -n "${ch:-}" ]; }
if ! xs_wait_for --alive "$prog_pid" $((2 * tries)) read_geometry; then
  fail "window appears on weston with caption \"$caption\"" \
       "weston shows no such window; program $(program_alive && echo running || echo exited)"
  finish
fi
pass "window appears on weston with caption \"$caption\""
size_is_normal() { [ "${cw}x$ch" = "${client_w}x$client_h" ]; }
geometry_matches() { read_geometry && "$1"; }
xs_wait_for --alive "$prog_pid" "$tries" geometry_matches size_is_normal
check "client area ${client_w}x$client_h" same "client size" "${cw}x$ch" "${client_w}x$client_h"

# weston moves its pointer by the steps of the X pointer: pushing it into the top-left corner
# first makes the next step land exactly.
pointer_to() { # X Y in weston's output
  xdotool mousemove 1279 1023 sleep 0.05 mousemove 0 0 sleep 0.05 mousemove "$1" "$2" sleep 0.1
}
click_at() { pointer_to "$1" "$2" && xdotool click 1; }
click() { # "X Y" in client coordinates
  local x y
  read -r x y <<<"$1"
  click_at $((cx + x)) $((cy + y))
}
# The pointer rests on an empty part of the form, so that no button shows its hover look.
park_pointer() { pointer_to $((cx + 200)) $((cy + 400)); }

capture_screen() { screenshot "$work/screen.png"; }
capture_client() {
  capture_screen && /usr/bin/convert "$work/screen.png" -crop "${client_w}x$client_h+$cx+$cy" \
    -depth 8 +repage "$1"
}
capture_box() {
  capture_screen && /usr/bin/convert "$work/screen.png" \
    -crop "${box_w}x$box_h+$((cx + box_x))+$((cy + box_y))" -depth 8 +repage "$1"
}
keep_shot() { cp "$work/screen.png" "$out/shots/$1.png"; }

go_times() {
  local n
  for ((n = 1; n <= $1; n++)); do
    click "$go_click"
    settle_box "$box_sum" || { echo "the box did not change after GO number $n"; return 1; }
  done
}

# --- start, GO three times, restart --------------------------------------------------------------

park_pointer
if ! wait_painted; then
  fail "window paints a white box" "the box corners never showed up white and still; program $(program_alive && echo running || echo exited)"
  finish
fi
keep_shot 01-start
settle_box "" || fail "listing box holds still at start" "the box kept changing or the program exited"
check "start: ink only on the first row" check_bands "$work/box.ppm" "$(bands_with_ink 0 0)"

check "GO three times redraws the box each time" go_times 3
third_sum=$box_sum
check "third solution: ink on the rows of crossings 1..13 and the final row, none below" \
  check_bands "$work/box.ppm" "$(bands_with_ink 0 13)"
check "third solution: final row shows only the far bank at x 260" \
  check_span "$work/box.ppm" 13 260 261 $box_w "final row"
keep_shot 02-third-solution

click "$restart_click"
if settle_box "$box_sum"; then
  check "restart: the box is entirely white" check_bands "$work/box.ppm" "$(bands_with_ink -1 -1)"
  keep_shot 03-restart
else
  fail "restart: the box is entirely white" "the box did not change after restart"
fi
check "GO three times from restart shows the third solution again" go_times 3
check "the same pixels as the first time" same "box checksum" "$box_sum" "$third_sum"

park_pointer
sleep 0.3
capture_client "$work/reference.ppm"
reference_sum=$(checksum "$work/reference.ppm")
window_colour=$(pixels "$work/reference.ppm" "200 300")

# --- window states: maximise (button and compositor), fullscreen, back ---------------------------

# wait_size WHAT TEST: waits until the window's geometry satisfies TEST (a shell condition on
# sx sy sw sh cx cy cw ch), then checks that the program lives and shows the layout's pixels at the
# client's top-left, with the window colour in the rest when the client is larger.
size_is_larger() { ((cw > client_w + 100 && ch > client_h + 100)); }
size_is_fullscreen() { [ "$cx,$cy ${cw}x$ch" = "0,0 1280x1024" ]; }
check_state() { # TEST SHOT
  xs_wait_for --alive "$prog_pid" "$tries" geometry_matches "$1" ||
    { echo "the window never got there: surface ${sw}x$sh at $sx,$sy, client ${cw}x$ch at $cx,$cy;" \
           "program $(program_alive && echo running || echo exited)"; return 1; }
  park_pointer
  # The repaint at the new size comes when it comes: wait for the reference picture.
  shows_reference() { capture_client "$work/state.ppm" && [ "$(checksum "$work/state.ppm")" = "$reference_sum" ]; }
  xs_wait_for --alive "$prog_pid" "$tries" shows_reference
  program_alive || { echo "the program exited"; return 1; }
  keep_shot "$2"
  same "client top-left ${client_w}x$client_h" "$(checksum "$work/state.ppm")" "$reference_sum" || return 1
  if "$1" && ! size_is_normal; then
    /usr/bin/convert "$work/screen.png" -crop "${cw}x$ch+$cx+$cy" -depth 8 +repage "$work/whole.ppm"
    same "colour right of and below the layout" \
      "$(pixels "$work/whole.ppm" "$((client_w + 10)) 20" "$((cw - 1)) $((ch - 1))" "20 $((client_h + 10))" | sort -u)" \
      "$window_colour"
  fi
}
# Qt's title bar: the maximise button 40 px and the close button 17 px left of the surface's right
# edge, 15 px below its top.
title_button() { [ -n "${sw:-}" ] && click_at $((sx + sw - $1)) $((sy + 15)); }
# After the program has gone, the remaining steps have nothing to check.
stop_if_gone() { program_alive || { echo "the program exited: the remaining steps are skipped"; finish; }; }

title_button 40
check "maximise button: alive, the compositor's size accepted, layout and pixels unchanged" \
  check_state size_is_larger 04-maximised-by-button
stop_if_gone
read_geometry
title_button 40
check "maximise button again: back to ${client_w}x$client_h, pixels unchanged" \
  check_state size_is_normal 05-restored-by-button
stop_if_gone

xdotool key super+shift+m
check "Super+Shift+M (weston maximises): alive, size accepted, pixels unchanged" \
  check_state size_is_larger 06-maximised-by-weston
stop_if_gone
xdotool key super+shift+m
check "Super+Shift+M again: back to ${client_w}x$client_h, pixels unchanged" \
  check_state size_is_normal 07-restored-by-weston
stop_if_gone

xdotool key super+shift+f
check "Super+Shift+F (fullscreen): alive, the whole output, pixels unchanged" \
  check_state size_is_fullscreen 08-fullscreen
stop_if_gone
xdotool key super+shift+f
check "Super+Shift+F again: back to ${client_w}x$client_h, pixels unchanged" \
  check_state size_is_normal 09-back-from-fullscreen
stop_if_gone

check "GO still answers after the state changes" go_times 1

# --- close ---------------------------------------------------------------------------------------

read_geometry
title_button 17
program_gone() { ! program_alive; }
if ! xs_wait_for $((3 * tries)) program_gone; then
  fail "close button ends the program with exit code 0" "the program is still running"
else
  wait "$prog_pid"
  rc=$?
  xs_untrack "$prog_pid"
  prog_pid=""
  check "close button ends the program with exit code 0" same "exit code" "$rc" 0
fi

# Through all of the above (maximise, fullscreen and back) the compositor is only ever told that
# the window is fixed: each set_min_size and set_max_size the program sent (libwayland's request
# log) names the client size, and there is at least one of each.
size_limits_fixed() {
  local sent
  sent=$(grep -oE 'xdg_toplevel@[0-9]+\.set_m(in|ax)_size\([^)]*\)' "$work/program.log" |
    sed "s/^xdg_toplevel@[0-9]*\\.//" | sort -u)
  same "size limits sent" "$(echo "$sent" | tr '\n' ' ')" \
    "set_max_size($client_w, $client_h) set_min_size($client_w, $client_h) " ||
    { grep -E 'set_m(in|ax)_size|ack_configure|surface@[0-9]+\.commit' "$work/program.log" | head -40; return 1; }
}
check "the compositor is told min = max = ${client_w}x$client_h in every request" size_limits_fixed

finish
