#!/usr/bin/env bash
# End-to-end test: how the real program ends when its display goes or its window is destroyed.
#
# Usage: lost_display_e2e.sh PROGRAM OUTDIR
# Each case runs the program in an X server of its own, with core dumps allowed and its own
# working directory, and checks its exit status, standard error and output, and that it left no
# core. The last line is "N passed, N failed"; the exit code is 0 only if nothing failed
# (77 = skipped: the X tools are missing outside CI).
# shellcheck disable=SC2317  # the check functions are reached through check() and traps
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM OUTDIR" >&2
  exit 2
fi
prog=$(realpath -e "$1" 2>/dev/null || echo "$1")  # the program runs in a directory of its own
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$here/../support/xsession.sh"

xs_require_tools "scripts/setup test installs xvfb xdotool imagemagick" \
  Xvfb xdotool /usr/bin/import /usr/bin/convert md5sum timeout
if [ ! -x "$prog" ]; then
  echo "program not found or not executable: $prog" >&2
  exit 1
fi

# Where the listing box sits on the screen (no window manager: the client area is at 204,104).
readonly box_crop="360x600+532+112" go_click="149 28"
readonly tries=100  # bounded polling: each wait gives up after tries * 0.1 s
# A core would land in the program's working directory only with a plain core_pattern.
core_pattern=$(cat /proc/sys/kernel/core_pattern 2>/dev/null || echo unknown)

rm -rf "$out/lost_display"
mkdir -p "$out/lost_display"
base=$out/lost_display
passed=0
failed=0
xs_cleanup_on_exit

pass() {
  passed=$((passed + 1))
  echo "PASS: $1"
}
fail() {
  local name=$1 line
  shift
  failed=$((failed + 1))
  echo "FAIL: $name"
  for line in "$@"; do echo "      $line"; done
}

# Per case: $dir (the program's working directory), $prog_pid, $wid.
prog_pid=""
wid=""
dir=""

alive() { kill -0 "$prog_pid" 2>/dev/null; }
connected() { find "/proc/$prog_pid/fd" -lname 'socket:*' 2>/dev/null | grep -q .; }
gone() { ! alive; }

# start_case NAME [XVFB-ARG...]: an X server and the program in it, its window found. The program
# runs with the environment's extra settings in case_env (xs_program_env's -u and NAME=VALUE).
case_env=()
start_case() {
  dir=$base/$1
  mkdir -p "$dir/work"
  xs_start_xvfb "$dir/work" "${@:2}" || { fail "$1: Xvfb starts" "log: $dir/work/xvfb.log"; return 1; }
  # The program records its own pid before it becomes the program, so that the clean-up can
  # stop it by that pid if it hangs; a crash may leave a core in its working directory.
  # Qt never frees its fontconfig cache when it ends the process itself; the sanitizer build
  # would report that as a leak of the program's.
  local lsan="suppressions=$here/lost_display.lsan.supp:print_suppressions=0"
  # shellcheck disable=SC2016  # $$, $0 and $1 are the inner shell's
  xs_program_env "$dir/work/runtime" "${case_env[@]}" LSAN_OPTIONS="$lsan" \
    bash -c 'echo $$ >"$0/work/pid"; cd "$0" && ulimit -c unlimited && exec "$1"' "$dir" "$prog" \
    </dev/null >"$dir/work/stdout" 2>"$dir/work/stderr" &
  local shell=$!
  xs_track "$shell"
  xs_wait_for 50 test -s "$dir/work/pid" || { fail "$1: the program starts"; return 1; }
  prog_pid=$(cat "$dir/work/pid")
  xs_track "$prog_pid"
  # The test's own X clients wait until the program holds a connection: on a server that ends
  # with its last client, a test client that came and went first would end it.
  xs_wait_for --alive "$prog_pid" "$tries" connected
  if ! xs_find_window "$prog_pid" 200; then
    fail "$1: the window appears" "no window within 20 s; $(cat "$dir/work/stderr")"
    return 1
  fi
  # The box painted and still: the program is up and idle.
  last_sum=""
  xs_wait_for --alive "$prog_pid" "$tries" box_painted ||
    { fail "$1: the window paints" "the listing box never showed a still picture"; return 1; }
  shell_pid=$shell
}

box_sum() {
  /usr/bin/import -window root -crop "$box_crop" -depth 8 +repage ppm:- 2>/dev/null | md5sum
}
# Painted: the box shows something other than the bare screen, the same in two captures running.
bare_sum=$(/usr/bin/convert -size 360x600 xc:black -depth 8 ppm:- | md5sum)
last_sum=""
box_painted() {
  local sum
  sum=$(box_sum)
  [ "$sum" != "$bare_sum" ] && [ "$sum" = "$last_sum" ] && return 0
  last_sum=$sum
  return 1
}

# end_case NAME STATUS STDERR-RULE: waits for the program to end and checks how it did.
# STDERR-RULE is "empty" or "one-line".
end_case() {
  local name=$1 want=$2 rule=$3 status
  if ! xs_wait_for $((5 * tries)) gone; then
    fail "$name" "the program was still running 50 s later"
    return
  fi
  wait "$shell_pid"
  status=$?
  xs_untrack "$shell_pid"
  xs_untrack "$prog_pid"
  end_checks "$name" "$status" "$want" "$rule"
}

# end_checks NAME STATUS WANT STDERR-RULE: the checks of end_case on a program already reaped.
# STDERR-RULE may also be "refused": the one line that names a refusing X server.
end_checks() {
  local name=$1 status=$2 want=$3 rule=$4 problems=() lines cores
  [ "$status" -lt 128 ] || problems+=("ended by signal $((status - 128)) (status $status)")
  [ "$status" = "$want" ] || problems+=("exit status $status, expected $want")
  lines=$(wc -l <"$dir/work/stderr")
  case $rule in
    empty) [ ! -s "$dir/work/stderr" ] || problems+=("standard error is not empty") ;;
    one-line)
      { [ "$lines" = 1 ] && grep -Eq 'X11|display' "$dir/work/stderr"; } ||
        problems+=("standard error is not one line about the display ($lines lines)")
      ;;
    refused)
      { [ "$lines" = 1 ] && grep -q 'cannot open a display: the X display ".*" refuses the program (Authorization required' "$dir/work/stderr"; } ||
        problems+=("standard error is not the one line naming the refusal ($lines lines)")
      ;;
  esac
  [ ! -s "$dir/work/stdout" ] || problems+=("standard output is not empty")
  cores=$(find "$dir" -maxdepth 1 -name 'core*' | head -n3)
  [ -z "$cores" ] || problems+=("core written: $cores")
  if [ ${#problems[@]} -eq 0 ]; then
    pass "$name (status $status, core_pattern '$core_pattern')"
  else
    fail "$name" "${problems[@]}" "--- standard error:" "$(head -c 2000 "$dir/work/stderr")"
  fi
}

kill_xvfb() {
  kill -KILL "$xs_xvfb_pid"
  wait "$xs_xvfb_pid" 2>/dev/null
  xs_untrack "$xs_xvfb_pid"
}

# --- the X server killed while the program is idle ------------------------------------------------

if start_case killed_idle; then
  kill_xvfb
  end_case "X server killed while idle: status 1, one line, no core" 1 one-line
fi

# --- the X server killed while GO is being clicked ------------------------------------------------

if start_case killed_clicking; then
  start_sum=$(box_sum)
  read -r x y <<<"$go_click"
  xdotool mousemove --window "$wid" "$x" "$y" click --repeat 2000 --delay 5 1 >/dev/null 2>&1 &
  clicker=$!
  xs_track "$clicker"
  box_changed() { [ "$(box_sum)" != "$start_sum" ]; }
  if xs_wait_for --alive "$prog_pid" "$tries" box_changed; then
    kill_xvfb
    end_case "X server killed while GO is clicked: status 1, one line, no core" 1 one-line
  else
    fail "X server killed while GO is clicked" "the clicks on GO never changed the listing"
  fi
  wait "$clicker" 2>/dev/null
  xs_untrack "$clicker"
fi

# --- xdotool windowkill: the server disconnects the program ---------------------------------------

if start_case windowkill; then
  xdotool windowkill "$wid"
  end_case "xdotool windowkill: status 1, one line, no core" 1 one-line
  kill_xvfb
fi

# --- xdotool windowclose: another client destroys the window --------------------------------------

if start_case windowclose; then
  xdotool windowclose "$wid"
  end_case "xdotool windowclose: ends as if closed, status 0, nothing printed" 0 empty
  kill_xvfb
fi

# --- a compositor going down: its window manager destroys the window, then the X server goes ---------

if start_case destroyed_then_lost; then
  xdotool windowclose "$wid"
  kill_xvfb
  end_case "window destroyed, then the X server gone: status 1, one line, no core" 1 one-line
fi

# --- the automatic choice on a server that ends with its last client (Xvfb -terminate) -------------

# The display check's own connection must last until the toolkit has connected: were it dropped
# first, this server would end before the window could be made.
case_env=(-u QT_QPA_PLATFORM)
if start_case terminate -terminate; then
  xdotool windowclose "$wid"
  end_case "QT_QPA_PLATFORM unset on an Xvfb -terminate: the window comes, then closes with 0" 0 empty
fi
case_env=()

# --- an X server that refuses the program (no XAUTHORITY) ----------------------------------------

dir=$base/refused
mkdir -p "$dir/work"
if xauth -f "$dir/work/cookie" add :0 . "$(mcookie)" 2>/dev/null &&
  xs_start_xvfb "$dir/work" -auth "$dir/work/cookie"; then
  # shellcheck disable=SC2016  # $0 and $1 are the inner shell's
  xs_program_env "$dir/work/runtime" -u QT_QPA_PLATFORM -u XAUTHORITY -u WAYLAND_DISPLAY \
    bash -c 'cd "$0" && ulimit -c unlimited && exec "$1"' "$dir" "$prog" \
    </dev/null >"$dir/work/stdout" 2>"$dir/work/stderr" &
  refused_pid=$!
  xs_track "$refused_pid"
  if xs_wait_exit "$refused_pid"; then
    end_checks "an X server that refuses the program (no XAUTHORITY): status 1, the one line" \
      "$xs_status" 1 refused
  else
    fail "an X server that refuses the program" "the program was still running 10 s later"
  fi
  kill_xvfb
else
  fail "an X server that refuses the program: Xvfb -auth starts" "log: $dir/work/xvfb.log"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
