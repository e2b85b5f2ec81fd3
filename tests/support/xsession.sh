# Sourced by the scripts that run the real window under Xvfb: tools, X server, window manager,
# bounded waits, the program's environment and the clean-up of what they started.
# shellcheck shell=bash
# shellcheck disable=SC2317  # xs_cleanup is reached through the trap

xs_pids=()  # started processes, stopped on exit in reverse order
xs_dirs=()  # directories removed on exit
xs_xvfb_pid=""
xs_openbox_pid=""

# xs_require_tools INSTALL-HINT TOOL...: a missing tool skips (77) on a developer's machine, where
# the X tools may well be absent, but fails (1) in CI, where a skip would hide that nothing ran.
xs_require_tools() {
  local _hint=$1 _tool
  shift
  for _tool in "$@"; do
    if ! command -v "$_tool" >/dev/null 2>&1; then
      echo "missing tool: $_tool ($_hint)" >&2
      [ "${CI:-}" = true ] && exit 1
      exit 77
    fi
  done
}

xs_track() { xs_pids+=("$1"); }

# xs_untrack PID: for a process already waited for, whose number the system may hand out again.
xs_untrack() {
  local _i
  for _i in "${!xs_pids[@]}"; do
    [ "${xs_pids[$_i]}" = "$1" ] && unset 'xs_pids[_i]'
  done
}

xs_remove_on_exit() { xs_dirs+=("$1"); }

xs_cleanup() {
  local _ids=("${!xs_pids[@]}") _i _pid _dir
  for ((_i = ${#_ids[@]} - 1; _i >= 0; _i--)); do
    _pid=${xs_pids[${_ids[$_i]}]}
    if kill -0 "$_pid" 2>/dev/null; then
      kill "$_pid" 2>/dev/null
      wait "$_pid" 2>/dev/null
    fi
  done
  for _dir in "${xs_dirs[@]}"; do rm -rf "$_dir"; done
}

# Nothing started may outlive the script, however it ends; an interrupt still runs the clean-up.
xs_cleanup_on_exit() {
  trap xs_cleanup EXIT
  trap 'exit 130' INT TERM
}

# xs_wait_for [--alive PID] TRIES COMMAND...: runs COMMAND until it succeeds, at most TRIES times
# 0.1 s apart, so that no wait can hang. With --alive it gives up as soon as PID has gone, since
# what it waits for can then never come.
xs_wait_for() {
  local _alive="" _tries _i
  if [ "$1" = --alive ]; then
    _alive=$2
    shift 2
  fi
  _tries=$1
  shift
  for ((_i = 0; _i < _tries; _i++)); do
    "$@" && return 0
    [ -n "$_alive" ] && ! kill -0 "$_alive" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

# xs_find_window PID TRIES: waits for the program's visible window, found by its caption, at most
# TRIES times 0.1 s apart and no longer than PID lives; sets wid to it.
xs_find_window() { xs_wait_for --alive "$1" "$2" _xs_window_shown; }
_xs_window_shown() {
  wid=$(xdotool search --onlyvisible --name '^river crossing problem \(1\)$' 2>/dev/null | head -n1)
  [ -n "$wid" ]
}

# xs_wait_exit PID: waits at most 10 s for PID to end and reaps it, leaving its exit status in
# xs_status; returns 1 if it is still running.
xs_wait_exit() {
  xs_wait_for 100 _xs_gone "$1" || return 1
  wait "$1"
  xs_status=$?
  xs_untrack "$1"
}
_xs_gone() { ! kill -0 "$1" 2>/dev/null; }

# xs_start_xvfb WORKDIR [XVFB-ARG...]: an X server on a display it picks itself (-displayfd), so
# that runs side by side never collide; exports DISPLAY. Returns 1 if no display came within 10 s;
# the server's log is WORKDIR/xvfb.log.
xs_start_xvfb() {
  local _work=$1
  shift
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$_work/display" 2>"$_work/xvfb.log" &
  xs_xvfb_pid=$!
  xs_track "$xs_xvfb_pid"
  xs_wait_for --alive "$xs_xvfb_pid" 100 test -s "$_work/display" || return 1
  DISPLAY=:$(head -n1 "$_work/display")
  export DISPLAY
}

# xs_start_openbox WORKDIR <KEYBINDINGS: openbox with a configuration of our own, so that nothing
# depends on the machine's: focus on new windows, one desktop, the <keybind> elements read from
# stdin. Its files stay under WORKDIR/openbox, its log is WORKDIR/openbox.log. Returns once openbox
# has announced itself on the root window (1 if it has not within 10 s): a window mapped while it
# is still taking over the screen can stay unmapped for good.
xs_start_openbox() {
  local _dir=$1/openbox
  mkdir -p "$_dir"
  {
    cat <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard>
XML
    cat
    cat <<'XML'
  </keyboard>
  <mouse/>
</openbox_config>
XML
  } >"$_dir/rc.xml"
  XDG_CONFIG_HOME=$_dir XDG_CACHE_HOME=$_dir HOME=$_dir \
    openbox --sm-disable --config-file "$_dir/rc.xml" </dev/null >"$1/openbox.log" 2>&1 &
  xs_openbox_pid=$!
  xs_track "$xs_openbox_pid"
  xs_wait_for --alive "$xs_openbox_pid" 100 _xs_wm_ready
}
_xs_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# xs_program_env RUNTIME-DIR [-u NAME]... [NAME=VALUE]... COMMAND...: runs COMMAND as a Qt program
# on this X display with none of the desktop's theme, style or scaling, no D-Bus session, and
# RUNTIME-DIR, made private here, as XDG_RUNTIME_DIR (Qt warns without one). The -u names and
# NAME=VALUE pairs are the caller's own additions; -u QT_QPA_PLATFORM leaves the platform to the
# program's own choice instead of xcb.
xs_program_env() {
  local _runtime=$1 _unset=() _platform=(QT_QPA_PLATFORM=xcb)
  shift
  mkdir -p "$_runtime" && chmod 0700 "$_runtime"
  while [ "${1:-}" = -u ]; do
    _unset+=(-u "$2")
    [ "$2" = QT_QPA_PLATFORM ] && _platform=()
    shift 2
  done
  env -u QT_QPA_PLATFORMTHEME -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI -u QT_AUTO_SCREEN_SCALE_FACTOR \
      -u QT_ENABLE_HIGHDPI_SCALING -u QT_STYLE_OVERRIDE "${_unset[@]}" \
      "${_platform[@]}" QT_SCALE_FACTOR=1 DBUS_SESSION_BUS_ADDRESS=disabled: \
      XDG_RUNTIME_DIR="$_runtime" "$@"
}
