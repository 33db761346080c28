#!/usr/bin/env bash
# Builds the Windows programs on Debian: the core, veltcfg.exe, velt-module-sim.exe and the test
# programs, cross-compiled with mingw-w64 into build/windows (warnings are errors). Installs what is
# missing first. scripts/windows-test.sh runs the tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --windows
dir=build/windows
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVELT_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELT_BUILD_APP=OFF -DVELT_BUILD_BENCH=OFF
fi
cmake --build "$dir" -j "${VELT_JOBS:-$(nproc)}"
