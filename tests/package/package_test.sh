#!/usr/bin/env bash
# The Debian package as a user gets it: made with cpack from the build folder, checked by lintian,
# its file list compared with what it must hold, unpacked with dpkg -x into a scratch root and
# both programs run from there.
# Usage: package_test.sh BUILD_DIR WORKDIR VERSION      (exit 77 = tools missing outside CI)
set -uo pipefail
build=$1
work=$2
version=$3
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$here/../support/xsession.sh"
xs_require_tools "scripts/setup test installs dpkg-dev file lintian" cpack dpkg-deb dpkg-shlibdeps file lintian

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work" && mkdir -p "$work"
(cd "$build" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
arch=$(dpkg --print-architecture)
deb=$work/cpack/river-crossing_${version}_$arch.deb
[ -f "$deb" ] || fail "no $deb; cpack wrote: $(ls "$work/cpack")"
echo "package: $deb"

# lintian: errors and warnings fail; what remains at info level is shown.
lintian --display-info "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
! grep -Eq '^[EW]: ' "$work/lintian.log" || fail "lintian reports errors or warnings"

# The files (not directories) the package holds, exactly.
expected="./usr/bin/crossings
./usr/bin/river-crossing
./usr/share/applications/io.github.rivercrossing.RiverCrossing.desktop
./usr/share/bash-completion/completions/crossings
./usr/share/doc/river-crossing/changelog.gz
./usr/share/doc/river-crossing/copyright
./usr/share/icons/hicolor/128x128/apps/river-crossing.png
./usr/share/icons/hicolor/256x256/apps/river-crossing.png
./usr/share/icons/hicolor/32x32/apps/river-crossing.xpm
./usr/share/icons/hicolor/48x48/apps/river-crossing.png
./usr/share/icons/hicolor/64x64/apps/river-crossing.png
./usr/share/icons/hicolor/scalable/apps/river-crossing.svg
./usr/share/man/man1/crossings.1.gz
./usr/share/man/man5/crossings-puzzle.5.gz
./usr/share/man/man6/river-crossing.6.gz
./usr/share/metainfo/io.github.rivercrossing.RiverCrossing.metainfo.xml"
# And every example puzzle of the tree with its README, where the man pages say they are.
examples=$(cd "$here/../../examples" && ls *.json README.md | sed 's|^|./usr/share/doc/river-crossing/examples/|')
expected=$(printf '%s\n%s\n' "$expected" "$examples" | LC_ALL=C sort)
files=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{ print $6 }' | LC_ALL=C sort)
[ "$files" = "$expected" ] ||
  fail "the package's files differ from the expected list:$(diff <(echo "$expected") <(echo "$files") | grep '^[<>]' | sed 's/^/ /')"

# The control fields that the install relies on.
# Any face that stands in for Arial will do, so the fonts are one dependency with alternatives;
# Qt's Wayland platform is only suggested (a session without XWayland needs it), and so is
# Graphviz, which draws what --dot writes.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in 'fonts-liberation | fonts-liberation2 | fonts-croscore' libqt6widgets6 libc6; do
  grep -qF -- "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
for field in Recommends:'' 'Suggests:qt6-wayland, graphviz'; do
  got=$(dpkg-deb -f "$deb" "${field%%:*}")
  [ "$got" = "${field#*:}" ] || fail "${field%%:*} is '$got', expected '${field#*:}'"
done
# The description names both families of the puzzle (what a search in apt finds), and what a
# teacher looks for: description files and checking an answer.
description=$(dpkg-deb -f "$deb" Description)
for word in missionaries cannibals 'jealous couples' 'description file' 'crossings --check'; do
  grep -qi -- "$word" <<<"$description" || fail "the package description does not say '$word'"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"

# Each PNG icon has the size its folder names.
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
# Under /usr the menu entry finds the program on the PATH, as Debian's entries do.
exec_line=$(grep '^Exec=' "$root/usr/share/applications/io.github.rivercrossing.RiverCrossing.desktop")
[ "$exec_line" = Exec=river-crossing ] || fail "the packaged entry says $exec_line"
for size in 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/river-crossing.png
  got=$(file -b "$png" | grep -Eo '[0-9]+ x [0-9]+')
  [ "$got" = "$size x $size" ] || fail "$png is $got"
done

# The programs from the unpacked root, with the system's libraries.
count=$("$root/usr/bin/crossings" --count) || fail "crossings --count failed"
# An installed example, read where the man pages say it is.
"$root/usr/bin/crossings" --puzzle "$root/usr/share/doc/river-crossing/examples/wolf-goat-cabbage.json" \
  --shortest | grep -qx 'Minimum crossings: 7' || fail "crossings --puzzle on the installed wolf-goat-cabbage.json"
[ "$count" = 1560 ] || fail "crossings --count printed '$count'"
"$root/usr/bin/crossings" --version | grep -q " $version\$" || fail "crossings --version does not say $version"
bash "$here/start_and_close.sh" "$root/usr/bin/river-crossing" "$work/window" \
  "$root/usr/share/applications/io.github.rivercrossing.RiverCrossing.desktop" || fail "river-crossing from the package"
echo "PASS: $(wc -l <<<"$files") files, lintian clean, crossings --count = $count, the window opened and closed"
