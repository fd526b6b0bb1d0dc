# The version record of 12Pommlet: the one place where its version and the names that go with it are written.
# Read by the top-level CMakeLists.txt before project(); everything else takes the version from here.
set(POMMLET_VERSION "1.0.2.0")
# The day this version was released (YYYY-MM-DD): the package's changelog and the software-centre entry.
set(POMMLET_RELEASE_DATE "2026-12-16")
# The program's id on the desktop: its desktop entry, software-centre entry and icon are named after it.
set(POMMLET_APP_ID "example.vessamor.pommlet12")
set(POMMLET_COMMENTS "12 Pommlet Puzzle")
set(POMMLET_COMPANY_NAME "Vessamor")
set(POMMLET_FILE_DESCRIPTION "12 Pommlet Application")
set(POMMLET_PRODUCT_NAME "12 Pommlet Application")
set(POMMLET_INTERNAL_NAME "12Pommlet")
set(POMMLET_ORIGINAL_FILENAME "12Pommlet.exe")
# The one copyright line: How to play, --version and the package show it as written here.
set(POMMLET_LEGAL_COPYRIGHT "Copyright (C) 2026 Vessamor")
set(POMMLET_LEGAL_TRADEMARKS "")
set(POMMLET_PRIVATE_BUILD "")
set(POMMLET_SPECIAL_BUILD "")
# U.S. English with the Unicode code page.
set(POMMLET_VERSION_LANGUAGE "0x0409")
set(POMMLET_VERSION_CODEPAGE "0x04b0")

# The derived forms: four numbers, "1,0,2,0" for the binary fields, "1, 0, 2, 0" for the texts.
string(REPLACE "." ";" _pommlet_version_parts "${POMMLET_VERSION}")
list(GET _pommlet_version_parts 0 POMMLET_VERSION_MAJOR)
list(GET _pommlet_version_parts 1 POMMLET_VERSION_MINOR)
list(GET _pommlet_version_parts 2 POMMLET_VERSION_PATCH)
list(GET _pommlet_version_parts 3 POMMLET_VERSION_BUILD)
string(REPLACE "." "," POMMLET_VERSION_COMMAS "${POMMLET_VERSION}")
string(REPLACE "." ", " POMMLET_VERSION_TEXT "${POMMLET_VERSION}")
unset(_pommlet_version_parts)
