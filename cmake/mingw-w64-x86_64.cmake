# Cross build for 64-bit Windows on Debian with mingw-w64 (the -posix compilers, whose std::thread
# works), tested under Wine. Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELT_MINGW_TRIPLE}-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VELT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own libraries (libgcc, libstdc++, winpthread) linked in: no compiler DLLs to ship.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs, the test discovery and ctest run the .exe files under Wine, in a prefix of the build
# folder, without a display and without Wine's own debug output. scripts/windows-build.sh keeps one
# wine server running for a whole run.
find_program(VELT_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VELT_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
      ${VELT_WINE64})
endif()

# Paths of the build machine compiled into the test programs ("/work/..."), as Wine's drive Z: sees
# them, so that they name the same files whatever the current drive of a test is.
set(VELT_TARGET_PATH_PREFIX "Z:")
