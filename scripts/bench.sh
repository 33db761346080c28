#!/usr/bin/env bash
# Builds the benchmarks optimised (with debug information, for profilers) into build/release and runs
# them; then measures `veltcfg check` on the large example as a process: wall time from start to exit
# and peak memory, the median of several runs. The performance table of docs/development.md holds
# these figures.
# Arguments go to the benchmark program, e.g. --benchmark_filter=Config --benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${VELT_JOBS:-$(nproc)}
runs=${VELT_CHECK_RUNS:-11}
echo "== build build/release"
cmake -S . -B build/release -G Ninja -DVELT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELT_BUILD_BENCH=ON \
  >/dev/null
targets=(velt_bench veltcfg)
[[ -d build/release/app ]] && targets+=(velt_app_bench)
cmake --build build/release -j "$jobs" --target "${targets[@]}"

echo "== benchmarks"
build/release/bench/velt_bench "$@"
if [[ -x build/release/app/bench/velt_app_bench ]]; then
  echo "== desktop program benchmarks (offscreen)"
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)} build/release/app/bench/velt_app_bench "$@"
fi

echo "== veltcfg check examples/large-plant.VeltAbRioAdpt, $runs runs"
veltcfg=build/release/cli/veltcfg
file=examples/large-plant.VeltAbRioAdpt
times=()
peaks=()
for ((i = 0; i < runs; ++i)); do
  # Wall time from start to exit in microseconds (GNU time's own figure has 10 ms steps).
  start=$(date +%s%N)
  "$veltcfg" check "$file" >/dev/null
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
  # Peak memory: the maximum resident set size in KB that GNU time reports.
  peaks+=("$(/usr/bin/time -v "$veltcfg" check "$file" 2>&1 >/dev/null |
    awk -F': ' '/Maximum resident set size/ { print $2 }')")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "wall time: median $(median "${times[@]}") us (runs: ${times[*]})"
echo "peak memory: median $(median "${peaks[@]}") KB (runs: ${peaks[*]})"
