#!/usr/bin/env bash
# The tests that run work on several threads at once (CTest label "threads") and a short soak run, in
# a ThreadSanitizer build (build/tsan) of only the programs they need. Every process the tests start
# (the simulator, veltcfg, the monitors) is instrumented as well; a race reported by any of them fails
# the run and its report is printed. Usage: scripts/tsan.sh [SOAK_CYCLES]
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build/tsan
jobs=${VELT_JOBS:-$(nproc)}
soak_cycles=${1:-300}

echo "== build $dir"
# Debug: no optimiser, so it compiles fastest; the tests wait on sockets far more than they compute.
# The test programs hold only the files with a suite that the label selects (VELT_TESTS_THREADS_ONLY);
# every program they start is built whole.
cmake -S . -B "$dir" -G Ninja -DVELT_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DVELT_SANITIZE_THREAD=ON \
  -DVELT_TESTS_THREADS_ONLY=ON -DVELT_BUILD_BENCH=OFF -DVELT_BUILD_FUZZ=OFF
cmake --build "$dir" -j "$jobs" --target velt_tests velt_app_tests velt_monitor_tests velt-soak

logs=$PWD/$dir/tsan-reports
rm -rf "$logs"
mkdir -p "$logs"
# Reports go to files, one per process, so that those of child processes whose output a test keeps
# to itself are seen as well. scripts/tsan.supp: races inside the uninstrumented system libraries.
export TSAN_OPTIONS="log_path=$logs/report suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1"

# Some kernels place mappings where ThreadSanitizer cannot work with address randomisation on; the
# tests then run with it off for this process tree.
run=()
if "$dir/cli/veltcfg" --version 2>&1 | grep -q "unexpected memory mapping"; then
  echo "== address randomisation off (setarch -R) for ThreadSanitizer"
  run=(setarch "$(uname -m)" -R)
fi

status=0
echo "== test $dir (label threads)"
"${run[@]}" ctest --test-dir "$dir" -L threads --output-on-failure -j "$jobs" || status=1
echo "== short soak run under ThreadSanitizer"
VELT_SOAK_BUILD=$dir VELT_JOBS=$jobs "${run[@]}" bash scripts/soak.sh "$soak_cycles" || status=1

if compgen -G "$logs/report.*" >/dev/null; then
  echo "== ThreadSanitizer reports"
  cat "$logs"/report.*
  status=1
fi
exit $status
