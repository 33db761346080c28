#!/usr/bin/env bash
# Sets up a fresh machine, builds the desktop program and starts it. Arguments go to the program.
# On a machine without a display it runs under a virtual one (xvfb-run), which is only useful with a
# VNC or screenshot tool attached; scripts/screenshots.sh draws its windows into PNG files instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  bash scripts/setup.sh --display
else
  bash scripts/setup.sh
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target VeltAbRioCfgAdpt velt-module-sim veltcfg

program=build/release/app/VeltAbRioCfgAdpt
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec xvfb-run -a -s '-screen 0 1280x800x24' "$program" "$@"
fi
exec "$program" "$@"
