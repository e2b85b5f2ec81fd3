#!/usr/bin/env bash
# Shows that river-crossing writes no file: a scripted session of the real window under Xvfb,
# traced by strace, with every file system call that could create or change a file examined.
#
# Usage: no_file_writes.sh PROGRAM OUTDIR
# The session: start, GO three times, restart, GO once, close with Alt+F4 under openbox; the
# program must exit with status 0. HOME and every XDG directory point at fresh empty folders, so
# whatever the toolkit would keep there (font cache, settings) shows up in the trace instead of
# hiding behind files that already exist. Exit 0: no file opened for writing, created, renamed or
# removed, and a clean exit; 77: the tools are missing outside CI.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM OUTDIR" >&2
  exit 2
fi
prog=$1
out=$2
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xsession.sh"

xs_require_tools "scripts/setup test installs strace xvfb xdotool openbox" strace Xvfb openbox xdotool timeout
if [ ! -x "$prog" ]; then
  echo "program not found or not executable: $prog" >&2
  exit 1
fi

rm -rf "$out/work"
mkdir -p "$out/work"
work=$(cd "$out/work" && pwd)
xs_cleanup_on_exit

die() {
  echo "FAIL: $*"
  [ -s "$work/program.log" ] && { echo "--- program output ---"; cat "$work/program.log"; }
  exit 1
}

xs_start_xvfb "$work" || die "Xvfb did not report a display (log: $work/xvfb.log)"

# openbox is only there to close the window the way a user does; it keeps its files apart.
xs_start_openbox "$work" <<'XML' || die "openbox did not start within 10 s (log: $work/openbox.log)"
    <keybind key="A-F4"><action name="Close"/></keybind>
XML

# The program's whole world of per-user folders, empty at start (xs_program_env makes the
# private runtime folder, $home/runtime, before strace starts).
home=$work/home
mkdir -p "$home/config" "$home/cache" "$home/data" "$home/state"

# Every call that can create, change, move or remove a directory entry or file content by name.
syscalls=open,openat,openat2,creat,truncate,rename,renameat,renameat2,link,linkat,symlink,symlinkat
syscalls+=,unlink,unlinkat,mkdir,mkdirat,rmdir,mknod,mknodat
xs_program_env "$home/runtime" -u XAUTHORITY -u XDG_CONFIG_DIRS -u XDG_DATA_DIRS \
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" \
    strace -f -ff -qq -e trace="$syscalls" -e signal=none -o "$work/trace" \
    "$prog" </dev/null >"$work/program.log" 2>&1 &
prog_pid=$!
xs_track "$prog_pid"

xs_find_window "$prog_pid" 300 || die "no visible river-crossing window within 30 s"
timeout 10 xdotool windowactivate --sync "$wid" || die "openbox did not activate the window"

# The window's picture as a checksum (raw PPM: no time stamps), and the same once it holds still.
shot() { /usr/bin/import -window "$wid" -depth 8 ppm:- 2>/dev/null | md5sum | cut -d' ' -f1; }
settled_shot() {
  local last="" sum i
  for ((i = 0; i < 100; i++)); do
    sum=$(shot)
    [ "$sum" = "$last" ] && { echo "$sum"; return 0; }
    last=$sum
    sleep 0.1
  done
  return 1
}

# Window-relative clicks on the centres of GO and restart. xdotool's --window coordinates are
# client coordinates, whatever frame openbox adds.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1 && sleep 0.2; }
before=$(settled_shot) || die "the window never held still after it appeared"
for _ in 1 2 3; do click 149 28; done
after=$(settled_shot) || die "the window never held still after GO"
# Proof that the session really drove the program: GO changed what the window shows.
[ "$before" != "$after" ] || die "three clicks on GO left the window unchanged"
click 53 28
click 149 28

xdotool key alt+F4
xs_wait_exit "$prog_pid" || die "the program did not exit after Alt+F4"
status=$xs_status

echo "traced: $(cat "$work"/trace.* | wc -l) calls in $(find "$work" -name 'trace.*' | wc -l) threads (per thread: $work/trace.PID)"
[ "$status" -eq 0 ] || die "the program exited with status $status"

# Writes: an open with O_WRONLY, O_RDWR, O_CREAT or O_TRUNC, or any call that creates, renames
# or removes an entry, successful or not (a failed attempt is still an intent to write).
writes=$(cat "$work"/trace.* |
  grep -E '^(open|openat|openat2)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)|^(creat|truncate|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|mkdir|mkdirat|rmdir|mknod|mknodat)\(' |
  sort | uniq -c)

# Allowed, each because it is the toolkit's and no file of the program's own:
# - Qt makes sure XDG_RUNTIME_DIR exists with mkdir; it does, so the call fails and creates nothing.
# - fontconfig keeps a cache of the font lists under XDG_CACHE_HOME/fontconfig, written only when
#   the system cache in /var/cache/fontconfig is out of date (not after the fonts' own install);
#   it is shared by every program that uses fontconfig.
# - the null device and terminals.
allowed="\"$home/runtime\", 0700\) = -1 EEXIST|\"$home/cache/fontconfig(/|\")|\"/dev/(null|tty|pts/[0-9]+)\""
bad=$(grep -vE "$allowed" <<<"$writes" | sed '/^$/d')
left=$(find "$home" -mindepth 1 -not -path "$home/runtime" -not -path "$home/config" -not -path "$home/cache" \
  -not -path "$home/data" -not -path "$home/state" -not -path "$home/cache/fontconfig*")

if [ -n "$writes" ]; then
  echo "calls that could write (count, call), allowed unless listed again below:"
  echo "$writes"
fi
if [ -n "$bad" ]; then
  echo "not allowed:"
  echo "$bad"
fi
if [ -n "$left" ]; then
  echo "left behind in the program's HOME and XDG folders:"
  echo "$left"
fi
if [ -n "$bad" ] || [ -n "$left" ]; then
  echo "FAIL: the program wrote files"
  exit 1
fi
echo "PASS: a session of start, GO x3, restart, GO, Alt+F4 opened no file for writing and exited with status 0"
