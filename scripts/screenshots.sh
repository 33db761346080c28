#!/usr/bin/env bash
# Draws the desktop program's windows offscreen into PNG files for review (default folder
# build/screenshots): the window at its first-start size as a new user sees it, after a restart with
# the block map dock resized and after a restart from a maximised window (the tree's and the dock's
# heights are printed); the main window with the large example open, the window with each menu open,
# the popup of a rack, and the help window. Then the Plant window against velt-module-sim --plant
# examples/plant.csv: after Check All, its module menu, after a restore, the history and a comparison.
#
#   bash scripts/screenshots.sh [OUTDIR]
#   bash scripts/screenshots.sh --manual
#
# --manual remakes every picture of the manual: it draws the windows, the Plant window, every dialog and
# the monitors (scripts/screenshot-monitors.sh) into build/screenshots/manual and puts the pictures that
# the guide pages and README.md show into app/help/guide/pictures (the pictures of another run are
# removed). The help window (help.qrc), a web browser on the guide and the installed manual all find
# them there.
set -euo pipefail
cd "$(dirname "$0")/.."
manual=0
if [[ "${1:-}" == "--manual" ]]; then
  manual=1
  shift
fi
out=${1:-build/screenshots}
((manual)) && out=build/screenshots/manual
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target velt-app-shots velt-plant-shots velt-dialog-shots velt-module-sim \
  VeltAbRioCfgAdpt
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

if ((manual)); then
  QT_QPA_PLATFORM=offscreen build/release/app/tools/velt-dialog-shots "$out" Templates
  BUILD_DIR=build/release bash scripts/screenshot-monitors.sh "$out"
  # The manual's pictures, each named as the tool names it; help.qrc lists them too.
  pictures=(main-window.png menu-configure.png popup-rack.png block-map.png help-window.png
    module-properties.png add-resize-rack.png io-module-properties.png manual-map.png velt-ip-address.png
    export-aliases.png export-scanner.png plant-window-checked.png plant-history.png plant-schedule.png diag-monitor.png
    bt-monitor.png)
  guide=app/help/guide/pictures
  # All drawn, or the manual keeps the pictures it has.
  for p in "${pictures[@]}"; do
    [[ -f "$out/$p" ]] || { echo "screenshots: $out/$p was not drawn" >&2; exit 1; }
  done
  rm -rf "$guide"
  mkdir -p "$guide"
  for p in "${pictures[@]}"; do
    cp "$out/$p" "$guide/$p"
  done
  ls -l "$guide"
fi
