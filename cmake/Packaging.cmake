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
set(CPACK_PACKAGE_CONTACT ${POMMLET_COMPANY_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${POMMLET_COMMENTS}: misere Nim against the computer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "${POMMLET_PRODUCT_NAME}. One person plays misere Nim against the computer on three stacks of 3, 4 and 5 "
  "Pommlets; whoever takes the last piece loses.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${POMMLET_COMPANY_NAME})
# The libraries the program links come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
