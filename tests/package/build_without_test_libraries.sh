#!/usr/bin/env bash
# A fresh copy of the tree configured and built with BUILD_TESTING off, as scripts/run does, on a
# machine that looks as if GoogleTest and Google Benchmark were not installed; then installed with
# cmake --install, run from there and uninstalled, as the README says.
#
# GoogleTest stays on this machine, so "not installed" is shown three ways: find_package cannot
# find either library (CMAKE_DISABLE_FIND_PACKAGE_*), the configure leaves no trace of ever
# looking for them in the cache, and no object that was compiled read one of their headers
# (ninja's dependency log).
# Usage: build_without_test_libraries.sh SOURCE_DIR WORKDIR     (exit 77 = tools missing outside CI)
set -uo pipefail
src=$1
work=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$here/../support/xsession.sh"
xs_require_tools "scripts/setup test installs git" cmake ninja tar

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work" && mkdir -p "$work/src"
# The tree as a fresh clone has it: the files git knows (committed or not, ignored ones left
# out), or everything but the build folders when it is not a git checkout.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
     tar --null -T - -cf -) | tar -xf - -C "$work/src" || fail "copying the tree"
else
  tar -C "$src" --exclude='./build*' -cf - . | tar -xf - -C "$work/src" || fail "copying the tree"
fi

b=$work/build
cmake -S "$work/src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
      >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
grep -q 'Not building the tests: BUILD_TESTING is off' "$work/configure.log" ||
  fail "the configure does not say that it skips the tests"
traces=$(grep -Ei '^(GTest|GTEST|GMock|GMOCK|benchmark)[A-Za-z_]*:' "$b/CMakeCache.txt")
[ -z "$traces" ] || fail "the configure looked for a test library: $traces"

cmake --build "$b" -j 2 >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "build"; }
headers=$(ninja -C "$b" -t deps | grep -E '/include/(gtest|gmock|benchmark)/' | sort -u)
[ -z "$headers" ] || fail "the build read test library headers: $headers"

# Installed under a scratch prefix, run from there, then removed with the install manifest.
prefix=$work/prefix
cmake --install "$b" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
for f in bin/crossings bin/river-crossing share/man/man1/crossings.1.gz share/man/man6/river-crossing.6.gz \
         share/applications/io.github.rivercrossing.RiverCrossing.desktop \
         share/icons/hicolor/256x256/apps/river-crossing.png \
         share/doc/river-crossing/examples/wolf-goat-cabbage.json share/doc/river-crossing/examples/README.md; do
  [ -f "$prefix/$f" ] || fail "cmake --install did not install $f"
done
# Outside /usr the menu entry names the program by its full path (the prefix's bin folder may
# not be on the login session's PATH), and stays a valid entry.
entry=$prefix/share/applications/io.github.rivercrossing.RiverCrossing.desktop
exec_line=$(grep '^Exec=' "$entry")
[ "$exec_line" = "Exec=$prefix/bin/river-crossing" ] || fail "the installed entry says $exec_line"
if command -v desktop-file-validate >/dev/null 2>&1; then
  out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
count=$("$prefix/bin/crossings" --count) || fail "crossings --count failed"
[ "$count" = 1560 ] || fail "crossings --count printed '$count'"
bash "$here/start_and_close.sh" "$prefix/bin/river-crossing" "$work/window" || fail "installed river-crossing"
xargs -d '\n' rm -f <"$b/install_manifest.txt" || fail "uninstall from the manifest"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "files left after the uninstall: $left"
echo "PASS: built without test libraries, installed $(grep -c . "$b/install_manifest.txt") files, ran, uninstalled"
