#!/usr/bin/env bash
# The Windows half of the test run, which scripts/test.sh runs beside its Linux half: the Windows
# build, the static analysis of the files only it has, its tests under Wine, then the packages and
# their tests. It needs the Linux build (build/release): for the byte comparison with veltcfg.exe and
# for the .deb. Each stage's time is added to TIMES_FILE for the test run's table.
# Usage: scripts/windows-stages.sh [TIMES_FILE]
set -euo pipefail
cd "$(dirname "$0")/.."

times=${1:-/dev/null}
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  printf '%-40s %5d s\n' "$name" $((SECONDS - start)) >>"$times"
}

stage "Windows build" bash scripts/windows-build.sh
stage "static analysis, Windows files" bash scripts/lint.sh build/windows
stage "Windows tests under Wine" bash scripts/windows-test.sh
stage "packages: zip, installer, .deb" bash scripts/package.sh
stage "package tests" bash scripts/test-packages.sh
