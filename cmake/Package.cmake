# The Debian package, made by CPack from the project's install rules: `cpack -G DEB` in the build
# folder writes river-crossing_<version>_<arch>.deb, installing under /usr.
set(RC_PACKAGE_MAINTAINER "The River Crossing developers <river-crossing@example.org>"
    CACHE STRING "Maintainer field of the Debian package (name <address>)")

set(CPACK_PACKAGE_NAME river-crossing)
set(CPACK_PACKAGE_VENDOR "The River Crossing developers")
set(CPACK_PACKAGE_CONTACT "${RC_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solutions of the river-crossing puzzle of the jealous husbands")
# Lines of at most 80 characters, as Debian's package tools show them.
set(CPACK_PACKAGE_DESCRIPTION "\
Three couples must cross a river in a boat that holds one or two persons, and
no wife may be in the company of another husband unless her own husband is
with her. River Crossing finds the 1560 solutions of at most 20 crossings that
never repeat a bank state and shows one per press of GO in a small window; the
crossings command lists, counts and sums them up in a terminal.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian puts those in /usr/games, which is not on every PATH (root's, containers'),
# and both programs list solutions rather than play.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Arial in the window resolves to Liberation Sans, which has its metrics.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
# On a Wayland session without XWayland the window needs Qt's Wayland platform; with X it is unused.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
