#!/usr/bin/env bash
# Measures `veltcfg plant check` against a simulated plant of 25, 250 and 1,000 modules, one of them
# silent: wall time from start to exit, modules per second and veltcfg's peak memory (GNU time's
# maximum resident set size), for --jobs 16 (the default), 1 and 64. The lines of --jobs 1 and
# --jobs 64 must be the same. The performance table of docs/development.md holds these figures.
#
# The modules listen on 127.88.x.y, on port VELT_BENCH_PORT (42889 unless set); counts to measure can
# be given as arguments (default: 25 250 1000).
set -euo pipefail
cd "$(dirname "$0")/.."

port=${VELT_BENCH_PORT:-42889}
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(25 250 1000)
echo "== build build/release"
cmake -S . -B build/release -G Ninja -DVELT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "${VELT_JOBS:-$(nproc)}" --target veltcfg velt-module-sim
veltcfg=$PWD/build/release/cli/veltcfg
sim=$PWD/build/release/tools/module-sim/velt-module-sim

work=$(mktemp -d)
sim_pid=
stop_sim() {
  if [[ -n $sim_pid ]]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=
  fi
}
trap 'stop_sim; rm -rf "$work"' EXIT
cp examples/small-plant.VeltAbRioAdpt "$work/approved.VeltAbRioAdpt"

echo "== load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf '%-8s %-5s %9s %12s %12s  %s\n' modules jobs "wall (s)" "modules/s" "peak (KB)" result
for n in "${counts[@]}"; do
  inv=$work/plant-$n.csv
  {
    echo "name,address,file,tags"
    for ((i = 0; i < n; ++i)); do
      tags=
      ((i == n / 2)) && tags=sim:silent
      printf 'M%04d,127.88.%d.%d:%d,approved.VeltAbRioAdpt,%s\n' "$i" $((i / 250)) $((i % 250 + 1)) "$port" "$tags"
    done
  } >"$inv"
  "$sim" --plant "$inv" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  for ((t = 0; t < 600; ++t)); do
    grep -q "^listening on $n modules" "$work/sim.out" && break
    kill -0 "$sim_pid" 2>/dev/null || { cat "$work/sim.err"; exit 1; }
    sleep 0.1
  done
  grep -q "^listening on $n modules" "$work/sim.out" || { echo "the simulator did not start"; exit 1; }

  for jobs in 16 1 64; do
    start=$(date +%s%N)
    set +e
    /usr/bin/time -f "%M" -o "$work/time" "$veltcfg" plant check "$inv" --jobs "$jobs" >"$work/out.$jobs" 2>&1
    rc=$?
    set -e
    end=$(date +%s%N)
    wall_us=$(((end - start) / 1000))
    peak=$(tail -1 "$work/time")
    rate=$(awk -v n="$n" -v us="$wall_us" 'BEGIN { printf "%.0f", n / (us / 1e6) }')
    printf '%-8s %-5s %9.2f %12s %12s  %s\n' "$n" "$jobs" "$(awk -v us="$wall_us" 'BEGIN { print us / 1e6 }')" \
      "$rate" "$peak" "$(tail -1 "$work/out.$jobs") (exit $rc)"
  done
  if cmp -s "$work/out.1" "$work/out.64"; then
    echo "         --jobs 1 and --jobs 64: the same lines"
  else
    echo "         --jobs 1 and --jobs 64 differ:"
    diff "$work/out.1" "$work/out.64" | head -20
    exit 1
  fi
  stop_sim
done
