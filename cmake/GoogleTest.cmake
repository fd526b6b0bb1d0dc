# GoogleTest for the tests: the system's on Linux; built from Debian's sources (googletest) where the
# system's libraries are not for the target (WebAssembly, Windows), as GTest::gtest, gtest_main and gmock.
# pommlet_add_gtests(TARGET PREFIX): the executable's tests for CTest as one test, PREFIX + "all". Each
# case takes a millisecond or less; a process of its own would cost far more, under the sanitizers most
# (the game, board and raster tables ran in 26 s as 275 processes, in 2 s as three). GoogleTest's output
# names the case that failed; --gtest_filter runs one alone.
function(pommlet_add_gtests target prefix)
  if(EMSCRIPTEN)
    # Node itself, without the flags Emscripten's toolchain would add for threads the tests don't use.
    find_program(POMMLET_NODE node REQUIRED)
    add_test(NAME ${prefix}all COMMAND ${POMMLET_NODE} $<TARGET_FILE:${target}> --gtest_brief=1)
  else()
    add_test(NAME ${prefix}all COMMAND ${target} --gtest_brief=1)
  endif()
endfunction()

if(POMMLET_FRONT_END STREQUAL "qt")
  find_package(GTest REQUIRED)
  include(GoogleTest)
  return()
endif()

set(POMMLET_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
if(NOT EXISTS ${POMMLET_GTEST_SOURCES}/googletest/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest's sources are not in ${POMMLET_GTEST_SOURCES}: install Debian's googletest")
endif()
set(_gtest ${POMMLET_GTEST_SOURCES}/googletest)
set(_gmock ${POMMLET_GTEST_SOURCES}/googlemock)
add_library(pommlet_gtest STATIC ${_gtest}/src/gtest-all.cc ${_gmock}/src/gmock-all.cc)
target_include_directories(pommlet_gtest SYSTEM PUBLIC ${_gtest}/include ${_gmock}/include PRIVATE ${_gtest} ${_gmock})
if(EMSCRIPTEN)
  # No threads in the node build.
  target_compile_definitions(pommlet_gtest PUBLIC GTEST_HAS_PTHREAD=0)
endif()
add_library(pommlet_gtest_main STATIC ${_gtest}/src/gtest_main.cc)
target_link_libraries(pommlet_gtest_main PUBLIC pommlet_gtest)
add_library(GTest::gtest ALIAS pommlet_gtest)
add_library(GTest::gmock ALIAS pommlet_gtest)
add_library(GTest::gtest_main ALIAS pommlet_gtest_main)
