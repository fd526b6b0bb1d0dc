# Installing 12Pommlet like any desktop program (cmake --install), and its Debian package (cpack).
include(GNUInstallDirs)
if(TARGET pommlet)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${PROJECT_BINARY_DIR}/packaging)
endif()

# The package takes its name, version and words from the version record.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME 12pommlet)
set(CPACK_PACKAGE_VERSION ${POMMLET_VERSION})
set(CPACK_PACKAGE_VENDOR ${POMMLET_COMPANY_NAME})
set(CPACK_PACKAGE_CONTACT "${POMMLET_MAINTAINER}")
# The descriptions are written for a package list; the version record's texts stay the program's own.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "misère Nim against the computer on three stacks of pieces")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A small puzzle game for one: misère Nim against the computer on three stacks\n"
  "of 3, 4 and 5 picture pieces, the Pommlets. On your turn you take one or more\n"
  "pieces from a single stack, and whoever takes the last piece loses. You may\n"
  "open the game or let the computer start; it plays without error once it has\n"
  "the upper hand. The game keeps the tally of wins and offers three speeds for\n"
  "the computer's moves.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian's own tools strip (see DebianLayout.cmake.in), not by CPack.
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${POMMLET_MAINTAINER}")
# The libraries the program links come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's layout (/usr/games, compressed manual page, changelog and copyright file) from the staged install.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/DebianLayout.cmake)
# Read by cpack itself: the time stamps inside the package (see CPackOptions.cmake.in).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/CPackOptions.cmake)
include(CPack)
