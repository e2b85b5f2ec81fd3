#!/usr/bin/env bash
# End-to-end test: the real river-crossing window in its own Xvfb, driven with xdotool, checked by pixels.
#
# Usage: window_e2e.sh PROGRAM OUTDIR
# Every check prints PASS or FAIL with what it saw; a failed check leaves a screenshot under
# OUTDIR/failed/. The last line is "N passed, N failed"; the exit code is 0 only if nothing failed
# (77 = skipped: the X tools are missing outside CI).
# shellcheck disable=SC2317  # the check functions are reached through check() and traps
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM OUTDIR" >&2
  exit 2
fi
prog=$1
out=$2
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"
# shellcheck source=SCRIPTDIR/../support/window_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/window_checks.sh"

xs_require_tools "scripts/setup test installs xvfb xdotool x11-utils imagemagick openbox" \
  Xvfb xdotool xwininfo xprop openbox /usr/bin/import /usr/bin/convert md5sum timeout
if [ ! -x "$prog" ]; then
  echo "program not found or not executable: $prog" >&2
  exit 1
fi

mkdir -p "$out"
rm -rf "$out/failed" "$out/work"
mkdir -p "$out/work"
work=$out/work

prog_pid=""
xs_cleanup_on_exit
screenshot() { [ -n "${DISPLAY:-}" ] && /usr/bin/import -window root "$1"; }

# --- X server -----------------------------------------------------------------------------------

if ! xs_start_xvfb "$work"; then
  fail "Xvfb starts" "Xvfb did not report a display; its log: $work/xvfb.log"
  finish
fi
echo "Xvfb on $DISPLAY"

# --- the program --------------------------------------------------------------------------------

runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/rc-e2e-runtime.XXXXXX")
xs_remove_on_exit "$runtime_dir"
xs_program_env "$runtime_dir" "$prog" </dev/null >"$work/program.log" 2>&1 &
prog_pid=$!
xs_track "$prog_pid"

if ! xs_find_window "$prog_pid" 200; then
  fail "window appears with caption \"$caption\"" \
       "no visible window with that caption within 20 s; program $(program_alive && echo running || echo exited)"
  finish
fi
pass "window appears with caption \"$caption\""

# Absolute position and size of the client area: "X Y W H".
client_geometry() {
  xwininfo -id "$wid" | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}
read -r abs_x abs_y abs_w abs_h < <(client_geometry)

check_geometry() {
  [ "$abs_x,$abs_y ${abs_w}x$abs_h" = "$client_x,$client_y ${client_w}x$client_h" ] ||
    { echo "client area at $abs_x,$abs_y size ${abs_w}x$abs_h, expected $client_x,$client_y size ${client_w}x$client_h"; return 1; }
}
check "client area at $client_x,$client_y, ${client_w}x$client_h" check_geometry

# The window manager must be told the size is fixed: minimum = maximum = the client size.
check_size_hints() {
  local hints min max
  hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
  min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
  [ "$min,$max" = "$client_w by $client_h,$client_w by $client_h" ] ||
    { echo "minimum size '$min', maximum size '$max', expected both '$client_w by $client_h'"; echo "$hints"; return 1; }
}
check "size hints: minimum = maximum = ${client_w}x$client_h" check_size_hints

# Motif hints: flags bit 1 = functions given, bit 2 = decorations given. In each field bit 0 means
# "all except the bits listed", else the bits listed are the ones offered. A fixed frame offers
# the functions move 0x4, minimise 0x8 and close 0x20 only (no resize 0x2, no maximise 0x10), and
# no resize handles (decoration 0x4) and no maximise button (0x40).
check_motif_hints() {
  local line flags functions decorations
  line=$(xprop -id "$wid" _MOTIF_WM_HINTS)
  if ! [[ $line =~ =\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+) ]]; then
    echo "no usable _MOTIF_WM_HINTS: '$line' (a window manager then offers maximise and resize)"
    return 1
  fi
  flags=$((BASH_REMATCH[1])) functions=$((BASH_REMATCH[2])) decorations=$((BASH_REMATCH[3]))
  if (((flags & 3) != 3 || functions != 0x2c || (decorations & 0x45) != 0)); then
    echo "expected functions 0x2c (move, minimise, close) and decorations without bits 0x45: $line"
    return 1
  fi
}
check "motif hints offer move, minimise and close only: no resize, no maximise" check_motif_hints

# The desktop links the window to its entry: WM_CLASS is the entry's StartupWMClass, and the
# entry's own name is where KDE and GNOME look for it. _NET_WM_ICON offers the drawn 32 px
# picture and the larger sizes rendered from the scalable drawing.
desktop_entry=$(dirname "${BASH_SOURCE[0]}")/../../dist/io.github.rivercrossing.RiverCrossing.desktop
check_desktop_identity() {
  local wm_class startup props icons
  wm_class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*= "\([^"]*\)", "\([^"]*\)".*/\1 \2/p')
  startup=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
  [[ " $wm_class " == *" $startup "* ]] ||
    { echo "WM_CLASS '$wm_class' does not hold the entry's StartupWMClass '$startup'"; return 1; }
  props=$(xprop -id "$wid" _KDE_NET_WM_DESKTOP_FILE _GTK_APPLICATION_ID)
  same "desktop entry names" "$(grep -c '= "io.github.rivercrossing.RiverCrossing"$' <<<"$props")" 2 ||
    { echo "$props"; return 1; }
  icons=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
  same "icon sizes" "$icons" "Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) "
}
check "desktop entry name, WM_CLASS = StartupWMClass, icons of 32, 48 and 64 px" \
  check_desktop_identity

# --- screenshots and pixels ---------------------------------------------------------------------

# Raw PPM: no time stamps, so equal pictures give equal checksums.
capture_client() { /usr/bin/import -window root -crop "${client_w}x$client_h+$abs_x+$abs_y" -depth 8 +repage "$1"; }
capture_box() {
  /usr/bin/import -window root -crop "${box_w}x$box_h+$((abs_x + box_x))+$((abs_y + box_y))" -depth 8 +repage "$1"
}

click() { # "X Y" in window coordinates
  local x y
  read -r x y <<<"$1"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}

# --- the start picture --------------------------------------------------------------------------

if ! wait_painted; then
  fail "window paints a white box" "the box corners never showed up white and still; program $(program_alive && echo running || echo exited)"
  finish
fi
cp "$work/client.ppm" "$work/start.ppm"  # the start picture, for the dark desktop theme below

right=$((box_x + box_w)) bottom=$((box_y + box_h))  # first column and row past the box
check "outer frame ring (x $((box_x - 2))/$((right + 1)), y $((box_y - 2))/$((bottom + 1)))" \
  check_pixel_table "$work/client.ppm" < <(frame_table $((box_x - 2)) $((box_y - 2)) $((right + 1)) $((bottom + 1)))
check "inner frame ring (x $((box_x - 1))/$right, y $((box_y - 1))/$bottom)" \
  check_pixel_table "$work/client.ppm" < <(frame_table $((box_x - 1)) $((box_y - 1)) $right $bottom)

settle_box "" || fail "listing box holds still at start" "the box kept changing or the program exited"
check "start: ink only on the first row" check_bands "$work/box.ppm" "$(bands_with_ink 0 0)"
# The start row is the near bank alone: AaBbCc from x 60, no number before it, nothing after it.
check "start row: persons at x 60, no number, no crossing, empty far bank" \
  check_span "$work/box.ppm" 0 60 61 160 "start row"

# --- GO three times: the third solution, 13 crossings -------------------------------------------

go_times() { # N: click GO N times, each time waiting for the listing to change and settle
  local n
  for ((n = 1; n <= $1; n++)); do
    click "$go_click"
    settle_box "$box_sum" || { echo "the box did not change after GO number $n"; return 1; }
  done
}

check "GO three times redraws the box each time" go_times 3
third_sum=$box_sum
check "third solution: ink on the rows of crossings 1..13 and the final row, none below" \
  check_bands "$work/box.ppm" "$(bands_with_ink 0 13)"
# The final row shows the far bank alone: everybody across, nothing in the near-bank column.
check "third solution: final row shows only the far bank at x 260" \
  check_span "$work/box.ppm" 13 260 261 $box_w "final row"
/usr/bin/convert "$work/box.ppm" "$work/third-solution.png"

# --- Space does nothing, with or without Shift or Ctrl ------------------------------------------

# The keys go in first, then one GO: if any Space had pressed a button, that GO would show some
# other picture than the fourth solution, which is drawn again from a restart further down.
timeout 10 xdotool windowfocus --sync "$wid" ||
  fail "window takes the keyboard focus" "xdotool windowfocus --sync did not return within 10 s"
xdotool key space shift+space ctrl+space
capture_box "$work/after-space.ppm"
check "Space, Shift+Space, Ctrl+Space leave the listing as it was" \
  same "box checksum" "$(checksum "$work/after-space.ppm")" "$third_sum"
go_times 1 || fail "GO after the Space keys redraws the box" "the box did not change"
after_space_sum=$box_sum
cp "$work/box.ppm" "$work/go-after-space.ppm"

# --- restart ------------------------------------------------------------------------------------

click "$restart_click"
if settle_box "$box_sum"; then
  check "restart: the box is entirely white" check_bands "$work/box.ppm" "$(bands_with_ink -1 -1)"
else
  fail "restart: the box is entirely white" "the box did not change after restart"
fi

check "GO four times from restart redraws the box each time" go_times 4
check "GO after the Space keys showed the fourth solution (the keys pressed nothing)" \
  same "box checksum" "$box_sum" "$after_space_sum"

# --- a size forced by another client (no window manager to refuse it) ---------------------------

# The layout and its pixels stay as they were at the top-left; the rest shows the window colour,
# which the empty area below the legend shows too.
capture_client "$work/before-forced.ppm"
xdotool windowsize "$wid" 900 800
forced_size() { read -r abs_x abs_y abs_w abs_h < <(client_geometry); [ "${abs_w}x$abs_h" = 900x800 ]; }
check_forced_resize() {
  local colour extra
  xs_wait_for --alive "$prog_pid" "$tries" forced_size || { echo "the window never became 900x800"; return 1; }
  sleep 0.5  # the repaint at the new size
  capture_client "$work/after-forced.ppm"
  same "top-left ${client_w}x$client_h after the resize" "$(checksum "$work/after-forced.ppm")" \
    "$(checksum "$work/before-forced.ppm")" || return 1
  /usr/bin/import -window root -crop "900x800+$abs_x+$abs_y" -depth 8 +repage "$work/forced.ppm"
  colour=$(pixels "$work/forced.ppm" "200 300")
  extra=$(pixels "$work/forced.ppm" "$((client_w + 10)) 20" "899 799" "20 $((client_h + 10))" | sort -u)
  same "colour right of and below the layout" "$extra" "$colour"
}
check "forced resize to 900x800: the ${client_w}x$client_h top-left unchanged, the rest in the window colour" \
  check_forced_resize
xdotool windowsize "$wid" "$client_w" "$client_h"
back_to_size() { read -r abs_x abs_y abs_w abs_h < <(client_geometry); [ "${abs_w}x$abs_h" = "${client_w}x$client_h" ]; }
xs_wait_for "$tries" back_to_size || fail "window back to ${client_w}x$client_h" "it stayed ${abs_w}x$abs_h"

# --- under a window manager: no maximise, no resize, close with Alt+F4 ----------------------------

# Our own openbox set-up so that nothing depends on the machine's: Super+Up asks for maximise and
# then toggles "always on top". That second action is our receipt: openbox sends its X requests in
# order, so once the window shows the "above" state, any resize that maximise caused is done.
xs_start_openbox "$work" <<'EOF'
    <keybind key="W-Up">
      <action name="Maximize"><direction>both</direction></action>
      <action name="ToggleAlwaysOnTop"/>
    </keybind>
    <keybind key="A-F4"><action name="Close"/></keybind>
EOF

has_frame() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
if ! xs_wait_for --alive "$xs_openbox_pid" "$tries" has_frame; then
  fail "openbox manages the window" "no _NET_FRAME_EXTENTS on the window; openbox log: $work/openbox.log"
  finish
fi
pass "openbox manages the window"

check_allowed_actions() {
  local actions
  actions=$(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS)
  grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || { echo "no allowed actions read: $actions"; return 1; }
  if grep -Eq '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions"; then
    echo "openbox offers: $actions"
    return 1
  fi
}
check "openbox offers neither maximise nor resize" check_allowed_actions

timeout 10 xdotool windowactivate --sync "$wid" ||
  fail "openbox activates the window" "xdotool windowactivate --sync did not return within 10 s"

# One xdotool connection: the resize request reaches openbox before the Super+Up key.
xdotool windowsize "$wid" 900 800 key super+Up
is_above() { xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
check_still_fixed() {
  local state
  read -r abs_x abs_y abs_w abs_h < <(client_geometry)
  same "client size" "${abs_w}x$abs_h" "${client_w}x$client_h" || return 1
  state=$(xprop -id "$wid" _NET_WM_STATE)
  ! grep -q MAXIMIZED <<<"$state" || { echo "window state: $state"; return 1; }
}
if xs_wait_for "$tries" is_above; then
  check "resize to 900x800 and maximise leave the client ${client_w}x$client_h, not maximised" \
    check_still_fixed
else
  fail "openbox handles Super+Up" "the window never got the 'above' state that the key binding sets"
fi

xdotool key alt+F4
program_gone() { ! program_alive; }
if ! xs_wait_for $((3 * tries)) program_gone; then
  fail "Alt+F4 closes the window and the program exits with code 0" "the program is still running"
else
  wait "$prog_pid"
  rc=$?
  xs_untrack "$prog_pid"
  prog_pid=""
  check "Alt+F4 closes the window and the program exits with code 0" same "exit code" "$rc" 0
fi

# --- a dark desktop theme changes nothing -------------------------------------------------------

# GTK's dark Adwaita through Qt's gtk3 platform theme (qt6-gtk-platformtheme) would otherwise
# darken the window, its buttons and the message; without a window manager the client area sits
# where it sat at the start, so the whole start picture must come again, pixel for pixel.
gtk3_theme=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n1)
if [ -n "$gtk3_theme" ]; then
  kill "$xs_openbox_pid" 2>/dev/null
  wait "$xs_openbox_pid" 2>/dev/null
  xs_untrack "$xs_openbox_pid"
  xdotool mousemove 5 5
  xs_program_env "$runtime_dir" QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$prog" \
    </dev/null >"$work/dark.log" 2>&1 &
  prog_pid=$!
  xs_track "$prog_pid"
  abs_x=$client_x abs_y=$client_y
  if xs_find_window "$prog_pid" 200 && wait_painted; then
    # Background, a button's face, the message's ink: named, then the whole picture.
    points=("30 200" "40 20" "140 20" "20 636")
    check "dark theme (gtk3, Adwaita:dark): background, button faces and message as at the start" \
      same "pixels at ${points[*]}" "$(pixels "$work/client.ppm" "${points[@]}" | tr '\n' ' ')" \
      "$(pixels "$work/start.ppm" "${points[@]}" | tr '\n' ' ')"
    check "dark theme: the whole start picture unchanged" \
      same "client checksum" "$(checksum "$work/client.ppm")" "$(checksum "$work/start.ppm")"
  else
    fail "dark theme: the window appears and paints" "$(head -c 500 "$work/dark.log")"
  fi
  xdotool windowclose "$wid" 2>/dev/null
  xs_wait_exit "$prog_pid" || true
else
  fail "dark theme" "Qt's gtk3 platform theme is missing (scripts/setup test installs qt6-gtk-platformtheme)"
fi

finish
