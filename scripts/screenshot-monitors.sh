#!/usr/bin/env bash
# Draws both monitor programs offscreen against `velt-module-sim --live` into PNG files for review
# (default folder build/screenshots): diag-monitor.png and bt-monitor.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target velt-monitor-shots velt-module-sim
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# The simulator on a free port; its first line names the port.
fifo=$(mktemp -u)
mkfifo "$fifo"
"$build/tools/module-sim/velt-module-sim" --live --port 0 >"$fifo" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null; rm -f "$fifo"' EXIT
read -r line <"$fifo"
port=${line##*:}
# Module 0007 (rack 00, I/O group 3, slot 1) is one the simulator hears.
QT_QPA_PLATFORM=offscreen "$build/monitors/velt-monitor-shots" "$out" "$port" 0007
