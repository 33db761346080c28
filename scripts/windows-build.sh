#!/usr/bin/env bash
# Builds the Windows programs on Debian: the core, veltcfg.exe, velt-module-sim.exe and the test
# programs, cross-compiled with mingw-w64 into build/windows (warnings are errors); where Qt for
# Windows is at hand (scripts/qt-windows.sh unpacks it from the repository's toolchains/ folder, or
# VELT_QT_WINDOWS names it) also the desktop program, the monitors and their tests, in the same build.
# Installs what is missing first. scripts/windows-test.sh runs the tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --windows
dir=build/windows
mingw=$PWD/cmake/mingw-w64-x86_64.cmake

qt=${VELT_QT_WINDOWS:-}
if [[ -z "$qt" ]]; then
  # The repository's tarball, or, where it does not match its SHA-256, Qt built from source (about 35
  # minutes): the Windows half never goes on without the desktop program's tests.
  qt=$(bash scripts/qt-windows.sh)
fi
# Qt's toolchain file finds Qt wherever it was unpacked and hands the compilers to ours.
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$mingw"
           -DVELT_BUILD_APP=ON)
echo "== Windows build with the desktop program and the monitors (Qt for Windows: $qt)"

# A toolchain is fixed at the first configure: a build folder made with the other one starts again
# (ccache keeps that cheap).
if [[ -f "$dir/CMakeCache.txt" ]] &&
   ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=${toolchain[0]#-DCMAKE_TOOLCHAIN_FILE=}" "$dir/CMakeCache.txt" &&
   ! grep -qxF "CMAKE_TOOLCHAIN_FILE:UNINITIALIZED=${toolchain[0]#-DCMAKE_TOOLCHAIN_FILE=}" "$dir/CMakeCache.txt"; then
  echo "== $dir was configured with another toolchain: configuring it again"
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
# Optimised as the Linux build, without debug information: every program leaves the build stripped
# (scripts/windows-deploy.sh) and nothing under Wine reads it, and GCC makes the same code either way.
cmake -S . -B "$dir" -G Ninja "${toolchain[@]}" -DVELT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DVELT_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${VELT_JOBS:-$(nproc)}"
