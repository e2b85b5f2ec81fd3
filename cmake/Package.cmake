# The Debian package, made by CPack from the project's install rules: `cpack -G DEB` in the build
# folder writes river-crossing_<version>_<arch>.deb, installing under /usr.
set(RC_PACKAGE_MAINTAINER "The River Crossing developers <river-crossing@example.org>"
    CACHE STRING "Maintainer field of the Debian package (name <address>)")

set(CPACK_PACKAGE_NAME river-crossing)
set(CPACK_PACKAGE_VENDOR "The River Crossing developers")
set(CPACK_PACKAGE_CONTACT "${RC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "solver of river-crossing puzzles: jealous couples, missionaries and cannibals")
# Lines of at most 80 characters, as Debian's package tools show them; CPack writes a blank
# line as the " ." that separates paragraphs.
set(CPACK_PACKAGE_DESCRIPTION "\
Solves the river-crossing puzzles of jealous couples and of missionaries and
cannibals, for any number of persons and any size of boat.

The river-crossing window shows the classic puzzle of three jealous husbands
and their wives with a boat of two: each press of GO shows the next of its
1560 solutions of at most 20 crossings that never repeat a bank state.

The crossings command lists, counts and sums up the solutions of any number
of jealous couples or of missionaries and cannibals with any boat; finds the
minimum number of crossings, how many shortest solutions there are (exactly,
however large) and the first of them; tabulates minimum crossings over ranges
of puzzles; draws the state graph in Graphviz DOT; and writes text or JSON.

It also solves any river-crossing puzzle written as a description file (JSON:
persons, boat, rules, crossing times), with classic examples installed, and
checks a proposed solution such as a student's answer (crossings --check),
naming the first crossing that breaks a rule.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian puts those in /usr/games, which is not on every PATH (root's, containers'),
# and both programs list solutions rather than play.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial in the window resolves through fontconfig to a face with its metrics: Liberation Sans
# (version 1 or 2) or Arimo, the faces platform/qt/fonts.cpp accepts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2 | fonts-croscore")
# Only a Wayland session without XWayland needs Qt's Wayland platform (about 20 packages with
# what it pulls in); with X, XWayland included, it is unused. So a suggestion, not a default.
# Graphviz draws what crossings --dot writes; nothing else needs it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland, graphviz")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A package always holds crossings(1) and the PNG icons: cpack stops with one line naming what
# the configure could not find (dist/CMakeLists.txt lists it) instead of leaving them out.
set(CPACK_RC_MISSING "${RC_PACKAGE_MISSING}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageCheck.cmake)

include(CPack)
