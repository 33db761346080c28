#!/usr/bin/env bash
# Soak run: builds velt-soak and velt-module-sim (release) into build/release and runs CYCLES
# download/upload/identify cycles (default 10000) against the simulator with a random fault on about
# half of the connections, checking every cycle. Usage: scripts/soak.sh [CYCLES] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."

cycles=${1:-10000}
seed=${2:-1}
dir=${VELT_SOAK_BUILD:-build/release}
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" -G Ninja -DVELT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" -j "${VELT_JOBS:-$(nproc)}" --target velt-soak velt-module-sim
echo "== soak: $cycles cycles, seed $seed"
"$dir/tools/soak/velt-soak" --cycles "$cycles" --seed "$seed"
