#!/usr/bin/env bash
# Draws every dialog of the desktop program offscreen into PNG files for review (default folder
# build/screenshots/dialogs), on a small sample plant with the repository's templates.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots/dialogs}
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target velt-dialog-shots
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
QT_QPA_PLATFORM=offscreen "$build"/app/tools/velt-dialog-shots "$out" Templates
