# Cross-building the Windows program on Debian with MinGW-w64 (posix threads):
#   cmake -S . -B build/windows-cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW.cmake
# Everything is linked statically, so the .exe needs only the DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# What a user downloads carries no debugging symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
# Test programs run under Wine (tests/CMakeLists.txt and scripts/test set up its prefix).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
