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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${POMMLET_COMMENTS}: misere Nim against the computer")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "${POMMLET_PRODUCT_NAME}. One person plays misere Nim against the computer\n"
  "on three stacks of 3, 4 and 5 picture pieces, the Pommlets: on your turn\n"
  "you take one or more pieces from a single stack, and whoever takes the last\n"
  "piece loses.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${POMMLET_MAINTAINER}")
# The libraries the program links come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's layout (/usr/games, compressed manual page, changelog and copyright file) from the staged install.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/DebianLayout.cmake)
include(CPack)
