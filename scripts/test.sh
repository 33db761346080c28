#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test twice: in a normal build and in a build
# with AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors. Also checks formatting
# and the documents' links (scripts/check-docs.py), runs the static analysers over the Linux and the
# Windows files (scripts/lint.sh), runs a short soak against the simulator, runs the tests that use
# threads under ThreadSanitizer (scripts/tsan.sh), replays the fuzz corpus, builds the Windows programs
# and runs their tests under Wine, then builds the installable packages and tests them as a user meets
# them.
#
# The Windows half (scripts/windows-stages.sh: the Windows build, its analysis, its tests under Wine,
# the packages and their tests) runs beside the Linux half once the Linux build is there: most of it
# waits on Wine and on sockets, and the other half's compiles fill that time.
#
#   bash scripts/test.sh            everything (what CI runs)
#   bash scripts/test.sh --quick    the format check, the Linux build and its tests: the edit-build-test
#                                   loop (no sanitizers, analysers, Windows build or packages)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

if ((quick)); then
  bash scripts/setup.sh
else
  # Everything any stage installs, now: nothing runs apt-get while the two halves run side by side.
  bash scripts/setup.sh --windows --package --display
fi

jobs=$(nproc)
export VELT_JOBS=$jobs
logs=build/test-logs
mkdir -p "$logs"
# Each stage's time, printed as a table at the end: what a change to the run costs shows there. The
# Windows half writes its own lines into its file.
times=$logs/stage-times.txt
beside_times=$logs/stage-times-windows.txt
: >"$times"
: >"$beside_times"
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  printf '%-40s %5d s\n' "$name" $((SECONDS - start)) >>"$times"
}

format_check() {
  echo "== format check"
  git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  # Every relative link and picture of README.md and docs/ leads to a file and heading of the repository.
  python3 scripts/check-docs.py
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

# The Windows half, in a process group of its own so that it ends with this script, whatever ends it.
beside_pid=""
stop_beside() {
  if [[ -n "$beside_pid" ]]; then
    kill -- "-$beside_pid" 2>/dev/null || true
  fi
}
trap stop_beside EXIT

stage "format check" format_check
stage "release build" configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "release tests" run_tests build/release
if ((quick)); then
  echo "== quick tests passed (the full run: bash scripts/test.sh)"
  cat "$times"
  exit 0
fi

beside_log=$logs/windows-stages.log
echo "== the Windows half runs beside the stages below; its output: $beside_log (shown when it ends)"
setsid bash scripts/windows-stages.sh "$beside_times" >"$beside_log" 2>&1 &
beside_pid=$!

stage "static analysis" bash scripts/lint.sh build/release
stage "ASan+UBSan build" configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVELT_SANITIZE=ON \
  -DVELT_BUILD_BENCH=OFF
stage "ASan+UBSan tests" run_tests build/asan
stage "soak, 300 cycles" soak
stage "ThreadSanitizer build and tests" bash scripts/tsan.sh
stage "fuzz corpus replay" bash scripts/fuzz-replay.sh

echo "== waiting for the Windows half"
status=0
wait "$beside_pid" || status=$?
beside_pid=""
echo "== the Windows half ($beside_log)"
cat "$beside_log"
if ((status != 0)); then
  echo "== the Windows half FAILED (status $status); its stages so far:"
  cat "$beside_times"
  exit "$status"
fi
echo "== all tests passed"
cat "$times"
sed 's/$/   (beside the above)/' "$beside_times"
printf '%-40s %5d s\n' "whole run (wall)" "$SECONDS"
