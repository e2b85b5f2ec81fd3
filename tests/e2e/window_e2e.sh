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

# Layout of the window under test, in client coordinates.
readonly client_w=695 client_h=672 client_x=204 client_y=104
readonly box_x=328 box_y=8 box_w=360 box_h=600 band_h=20 bands=30
readonly go_click="149 28" restart_click="53 28"  # centres of the GO and restart buttons
readonly caption='river crossing problem (1)'

# Bounded polling: each wait gives up after tries * 0.1 s (plus the time the probes take).
readonly tries=100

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

passed=0
failed=0
shots=0
prog_pid=""
xs_cleanup_on_exit

pass() {
  passed=$((passed + 1))
  echo "PASS: $1"
}

# fail NAME DETAIL...: counts the failure and keeps a screenshot of the whole screen as evidence.
fail() {
  local name=$1
  shift
  failed=$((failed + 1))
  echo "FAIL: $name"
  local line
  for line in "$@"; do echo "      $line"; done
  if [ -n "${DISPLAY:-}" ]; then
    shots=$((shots + 1))
    mkdir -p "$out/failed"
    local shot
    shot=$out/failed/$(printf '%02d' "$shots")-$(echo "$name" | tr -c 'A-Za-z0-9\n' '-' | tr -s '-').png
    if /usr/bin/import -window root "$shot" 2>/dev/null; then
      echo "      screenshot: $shot"
    fi
  fi
}

# check NAME COMMAND...: passes when the command succeeds; its output is the failure detail.
# The command runs in this shell (no subshell), so what it records, such as $box_sum, stays.
check() {
  local name=$1 lines=()
  shift
  if "$@" >"$work/detail" 2>&1; then
    pass "$name"
  else
    mapfile -t lines <"$work/detail"
    fail "$name" "${lines[@]}"
  fi
}

# same WHAT GOT WANT: for checks that compare two values.
same() {
  [ "$2" = "$3" ] || { echo "$1: got '$2', expected '$3'"; return 1; }
}

finish() {
  if [ "$failed" -gt 0 ] && [ -s "$work/program.log" ]; then
    echo "--- program output ---"
    cat "$work/program.log"
  fi
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

program_alive() { [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; }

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

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^river crossing problem \(1\)$' 2>/dev/null | head -n1)
if [ -z "$wid" ]; then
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
# "all except the bits listed", else the bits listed are the ones offered. Maximise is function
# 0x10 and decoration 0x40; neither may be offered.
check_no_maximise_hint() {
  local line flags functions decorations
  line=$(xprop -id "$wid" _MOTIF_WM_HINTS)
  if ! [[ $line =~ =\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+),\ *(0x[0-9a-f]+) ]]; then
    echo "no usable _MOTIF_WM_HINTS: '$line' (a window manager then offers maximise)"
    return 1
  fi
  flags=$((BASH_REMATCH[1])) functions=$((BASH_REMATCH[2])) decorations=$((BASH_REMATCH[3]))
  offered() { # FIELD-GIVEN VALUE BIT
    (($1)) || return 0
    if (($2 & 1)); then ((!($2 & $3))); else (($2 & $3)); fi
  }
  if offered $((flags & 1)) "$functions" 0x10 || offered $((flags & 2)) "$decorations" 0x40; then
    echo "maximise still offered: $line"
    return 1
  fi
}
check "motif hints offer no maximise function or button" check_no_maximise_hint

# --- screenshots and pixels ---------------------------------------------------------------------

# Raw PPM: no time stamps, so equal pictures give equal checksums.
capture_client() { /usr/bin/import -window root -crop "${client_w}x$client_h+$abs_x+$abs_y" -depth 8 +repage "$1"; }
capture_box() {
  /usr/bin/import -window root -crop "${box_w}x$box_h+$((abs_x + box_x))+$((abs_y + box_y))" -depth 8 +repage "$1"
}
checksum() { md5sum <"$1" | cut -d' ' -f1; }

# pixels IMAGE "X Y" ...: prints the hex colour of each point, one a line.
pixels() {
  local img=$1 fmt="" p x y
  shift
  for p in "$@"; do
    read -r x y <<<"$p"
    fmt+="%[hex:p{$x,$y}]\n"
  done
  /usr/bin/convert "$img" -depth 8 -format "$fmt" info: | tr A-F a-f
}

# Wait until the window has painted: the four corners of the box white (Xvfb's root pattern
# never is at all four) and two captures in a row alike.
wait_painted() {
  local last="" sum corners i r=$((box_x + box_w - 1)) b=$((box_y + box_h - 1))
  for ((i = 0; i < tries; i++)); do
    program_alive || return 1
    capture_client "$work/client.ppm" 2>/dev/null || { sleep 0.1; continue; }
    corners=$(pixels "$work/client.ppm" "$box_x $box_y" "$r $box_y" "$box_x $b" "$r $b" | sort -u)
    sum=$(checksum "$work/client.ppm")
    if [ "$corners" = ffffff ] && [ "$sum" = "$last" ]; then return 0; fi
    last=$sum
    sleep 0.1
  done
  return 1
}

# settle_box OLD_SUM: wait until the box differs from OLD_SUM and holds still for two captures;
# the picture is left in $work/box.ppm and its checksum in $box_sum.
box_sum=""
settle_box() {
  local last="" sum i
  for ((i = 0; i < tries; i++)); do
    program_alive || return 1
    if capture_box "$work/box-next.ppm" 2>/dev/null; then
      sum=$(checksum "$work/box-next.ppm")
      if [ "$sum" != "$1" ] && [ "$sum" = "$last" ]; then
        mv "$work/box-next.ppm" "$work/box.ppm"
        box_sum=$sum
        return 0
      fi
      last=$sum
    fi
    sleep 0.1
  done
  return 1
}

# Ink per 20-px row band of the box: one digit per band, 1 where any pixel is not white.
ink_bands() {
  /usr/bin/convert "$1" -fill black +opaque white -negate -crop "${box_w}x$band_h" +repage \
      -format '%[max]\n' info: | awk '{ printf "%d", ($1 > 0) } END { print "" }'
}

# The band pattern with ink on bands FIRST..LAST (0-based) and none elsewhere.
bands_with_ink() {
  local first=$1 last=$2 k s=""
  for ((k = 0; k < bands; k++)); do
    if ((k >= first && k <= last)); then s+=1; else s+=0; fi
  done
  echo "$s"
}

describe_bands() {
  awk -v s="$1" -v h="$band_h" 'BEGIN {
    out = ""
    for (k = 1; k <= length(s); k++) {
      if (substr(s, k, 1) != "1") continue
      for (e = k; substr(s, e + 1, 1) == "1"; e++) {}
      out = out " " (k - 1) (e > k ? "-" (e - 1) : "")
      k = e
    }
    print (out == "" ? "no ink at all" : "ink on bands" out) " (band k covers box rows " h "k.." h "k+" h - 1 ")"
  }'
}

check_bands() { # IMAGE EXPECTED
  local got
  got=$(ink_bands "$1")
  [ "$got" = "$2" ] || { echo "got:      $(describe_bands "$got")"; echo "expected: $(describe_bands "$2")"; return 1; }
}

# Left and right edge of the ink in band K of the box, as "LEFT RIGHT" (exclusive right).
ink_span() {
  /usr/bin/convert "$1" -crop "${box_w}x$band_h+0+$(($2 * band_h))" +repage -format '%@' info: |
    sed -n 's/^\([0-9]*\)x[0-9]*+\([0-9]*\)+[0-9]*$/\2 \1/p' | awk '{ print $1, $1 + $2 }'
}

check_span() { # IMAGE BAND LEFT-MIN LEFT-MAX RIGHT-MAX WHAT
  local left right
  read -r left right < <(ink_span "$1" "$2")
  ((left >= $3 && left <= $4 && right <= $5)) ||
    { echo "$6: ink spans box x $left..$((right - 1)), expected to start at x $3..$4 and end before x $5"; return 1; }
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

# Frame: two one-pixel rings, black on top and left, grey on bottom and right; the top-right
# corner belongs to the black top edge, the bottom-left corner to the grey bottom edge.
frame_table() { # LEFT TOP RIGHT BOTTOM: lines "X Y COLOUR"
  local l=$1 t=$2 r=$3 b=$4 mx=$((($1 + $3) / 2)) my=$((($2 + $4) / 2)) v
  echo "$l $t 000000"; echo "$r $t 000000"; echo "$l $b 808080"; echo "$r $b 808080"
  for v in $((l + 1)) $mx $((r - 1)); do echo "$v $t 000000"; echo "$v $b 808080"; done
  for v in $((t + 1)) $my $((b - 1)); do echo "$l $v 000000"; echo "$r $v 808080"; done
}
check_pixel_table() { # IMAGE, table on stdin
  local img=$1 points=() wants=() got bad=0 i
  while read -r x y c; do points+=("$x $y"); wants+=("$c"); done
  mapfile -t got < <(pixels "$img" "${points[@]}")
  for i in "${!points[@]}"; do
    if [ "${got[$i]:-none}" != "${wants[$i]}" ]; then
      echo "pixel (${points[$i]}) is ${got[$i]:-unreadable}, expected ${wants[$i]}"
      bad=1
    fi
  done
  return "$bad"
}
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

finish
