# `cpack -G DEB` in the build folder: a Debian package of what cmake/Install.cmake
# installs, under /usr. Its Depends come from the shared libraries the programs really
# link (dpkg-shlibdeps, from the dpkg-dev package).
set(CPACK_PACKAGE_NAME boxtally)
set(CPACK_PACKAGE_VENDOR "boxtally developers")
set(CPACK_PACKAGE_CONTACT "boxtally developers <boxtally@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "statistics report of a baseball simulation league's season")
# Debian wants the lines of the long description under 80 columns, the space that
# starts each line in the control file included.
set(CPACK_PACKAGE_DESCRIPTION
    "boxtally turns the season statistics files of a baseball simulation (game
results, batting and pitching records) into the printed statistics report:
standings, batting and pitching lines by team and the leader tables, byte for
byte as the original PC program printed them. It runs as an interactive session
in the terminal or from a script with --batch, and exports CSV, JSON and HTML.

boxtally-sample writes made-up seasons of any size in the same formats. The
real 1992 major-league season comes with the documentation.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool for the people who run a league, not a game.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
