#!/usr/bin/env bash
# A build configured without help2man or rsvg-convert: the configure says what it skips, and
# cpack refuses to package it, naming both tools, before it builds anything and without writing
# a package. (A build that has them packages: package_test.sh.)
# The tools stay installed on this machine, so the configure is pointed at files that do not
# exist, which the build treats as missing.
# Usage: package_needs_tools.sh SOURCE_DIR WORKDIR      (exit 77 = tools missing outside CI)
set -uo pipefail
src=$1
work=$2
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=SCRIPTDIR/../support/xsession.sh
source "$here/../support/xsession.sh"
xs_require_tools "scripts/setup test installs cmake and ninja-build" cmake cpack ninja

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work" && mkdir -p "$work"
b=$work/build
cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DHELP2MAN="$work/absent/help2man" -DRSVG_CONVERT="$work/absent/rsvg-convert" \
      >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
for said in "Not making the crossings(1) man page: help2man not found" \
            "Not rendering the PNG icons: rsvg-convert not found"; do
  grep -qF -- "$said" "$work/configure.log" || fail "the configure does not say: $said"
done

(cd "$b" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1
status=$?
cat "$work/cpack.log"
[ "$status" -ne 0 ] || fail "cpack packaged a build without help2man and rsvg-convert"
said=$(tr -s ' \n' '  ' <"$work/cpack.log")  # CMake wraps its error text
for named in "crossings(1) needs help2man" "the PNG icons need rsvg-convert"; do
  grep -qF -- "$named" <<<"$said" || fail "cpack's error does not say: $named"
done
debs=$(find "$work" -name '*.deb')
[ -z "$debs" ] || fail "a package was written all the same: $debs"
[ ! -e "$b/tools/crossings" ] || fail "cpack built the programs before refusing"
echo "PASS: the configure names what it skips; cpack refuses with status $status, building nothing"
