#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test twice: in a normal build and in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors. Also checks formatting,
# runs a short soak against the simulator and replays the fuzz corpus, and builds the Windows
# programs and runs their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --windows

jobs=$(nproc)
echo "== format check"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

run_build() {
  local dir=$1; shift
  echo "== build $dir"
  cmake -S . -B "$dir" -G Ninja -DVELT_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVELT_SANITIZE=ON -DVELT_BUILD_BENCH=OFF
echo "== short soak run"
VELT_SOAK_BUILD=build/release bash scripts/soak.sh 300
if [[ -f fuzz/CMakeLists.txt ]]; then
  bash scripts/fuzz-replay.sh
fi
echo "== build build/windows"
VELT_JOBS=$jobs bash scripts/windows-build.sh
bash scripts/windows-test.sh
echo "== all tests passed"
