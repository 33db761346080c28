#!/usr/bin/env bash
# Draws the desktop program's windows offscreen into PNG files for review (default folder
# build/screenshots): the window at its first-start size as a new user sees it, after a restart with
# the block map dock resized and after a restart from a maximised window (the tree's and the dock's
# heights are printed); the main window with the large example open, the window with each menu open,
# the popup of a rack, and the help window. Then the Plant window against velt-module-sim --plant
# examples/plant.csv: after Check All, its module menu, after a restore, the history and a comparison.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target velt-app-shots velt-plant-shots velt-module-sim VeltAbRioCfgAdpt
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
QT_QPA_PLATFORM=offscreen build/release/app/tools/velt-app-shots "$out" examples/large-plant.VeltAbRioAdpt

sim_out=$(mktemp)
build/release/tools/module-sim/velt-module-sim --plant examples/plant.csv >"$sim_out" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; rm -f "$sim_out"' EXIT
for _ in $(seq 100); do
  grep -q '^listening on' "$sim_out" && break
  sleep 0.1
done
QT_QPA_PLATFORM=offscreen build/release/app/tools/velt-plant-shots "$out" examples/plant.csv
