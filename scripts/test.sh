#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test twice: in a normal build and in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors. Also checks formatting,
# runs the static analysers over the Linux and the Windows files (scripts/lint.sh), runs a short soak
# against the simulator, runs the tests that use threads under ThreadSanitizer (scripts/tsan.sh),
# replays the fuzz corpus, builds the Windows programs and runs their tests under Wine, then builds
# the installable packages and tests them as a user meets them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --windows

jobs=$(nproc)
# Each stage's time, printed as a table at the end: what a change to the run costs shows there.
stage_times=()
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  stage_times+=("$(printf '%-34s %5d s' "$name" $((SECONDS - start)))")
}

format_check() {
  echo "== format check"
  git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
}
configure_and_build() {
  local dir=$1; shift
  echo "== build $dir"
  cmake -S . -B "$dir" -G Ninja -DVELT_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
}
run_tests() {
  echo "== test $1"
  ctest --test-dir "$1" --output-on-failure -j "$jobs"
}
soak() {
  echo "== short soak run"
  VELT_SOAK_BUILD=build/release bash scripts/soak.sh 300
}

stage "format check" format_check
stage "release build" configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "release tests" run_tests build/release
stage "static analysis" bash scripts/lint.sh build/release
stage "ASan+UBSan build" configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVELT_SANITIZE=ON \
  -DVELT_BUILD_BENCH=OFF
stage "ASan+UBSan tests" run_tests build/asan
stage "soak, 300 cycles" soak
stage "ThreadSanitizer build and tests" bash scripts/tsan.sh
if [[ -f fuzz/CMakeLists.txt ]]; then
  stage "fuzz corpus replay" bash scripts/fuzz-replay.sh
fi
stage "Windows build" env VELT_JOBS="$jobs" bash scripts/windows-build.sh
stage "static analysis, Windows files" bash scripts/lint.sh build/windows
stage "Windows tests under Wine" bash scripts/windows-test.sh
stage "packages: zip, installer, .deb" bash scripts/package.sh
stage "package tests" bash scripts/test-packages.sh
echo "== all tests passed"
printf '%s\n' "${stage_times[@]}"
