#!/usr/bin/env bash
# Runs the Windows test programs of build/windows (scripts/windows-build.sh) under Wine, headless,
# with a Wine prefix inside the build folder and one wine server for the whole run. Then checks that
# veltcfg.exe writes the same bytes as the Linux veltcfg of build/release, where that one is built.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build/windows
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX="$PWD/$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "== creating the Wine prefix $WINEPREFIX"
  # The server starts in the prefix's folder, so that folder must be there first.
  mkdir -p "$WINEPREFIX"
fi
# One server for every Wine process of the run, ended with the run.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# Also starts Wine's own services for the run. Started by the first test program instead, they would
# inherit its output pipe and keep ctest waiting for the end of that output until the test's timeout.
"$wine64" wineboot --init >/dev/null 2>&1 </dev/null

echo "== test $dir (under Wine)"
status=0
ctest --test-dir "$dir" --output-on-failure || status=$?
# What does not apply on Windows, and why.
log="$dir/Testing/Temporary/LastTest.log"
if [[ -f "$log" ]]; then
  grep -B1 '^\[  SKIPPED \]' "$log" | grep -v '^\[  SKIPPED \] *[0-9]* test' | grep -v '^--$' || true
fi
((status == 0)) || exit "$status"

if [[ -f "$dir/app/tests/velt_field_drawing_tests.exe" ]]; then
  # Qt's windows platform as the desktop programs get it under Wine (no QT_QPA_PLATFORM of the tests),
  # drawing into a window of a virtual X server: the text of line edits read back from its pixels.
  echo "== text in line edits, drawn by Qt's windows platform under Wine"
  runtime="Z:$(cd "$dir/qt-runtime" && pwd | tr / '\\')"
  env -u QT_QPA_PLATFORM WINEPATH="$runtime" xvfb-run -a -s '-screen 0 1280x800x24' \
    "$wine64" "$dir/app/tests/velt_field_drawing_tests.exe" </dev/null
fi

linux=build/release/cli/veltcfg
if [[ -x "$linux" ]]; then
  echo "== veltcfg.exe and veltcfg write the same bytes"
  out=$(mktemp -d)
  trap 'rm -rf "$out"; "$wineserver" -k 2>/dev/null || true' EXIT
  small=examples/small-plant.VeltAbRioAdpt
  large=examples/large-plant.VeltAbRioAdpt
  runs=(
    "automap.VeltAbRioAdpt automap tests/data/e2e/small-unmapped.VeltAbRioAdpt"
    "remap.VeltAbRioAdpt remap $large"
    "cleared.VeltAbRioAdpt clear-maps $large"
    "aliases.csv export-aliases $large --base-tag LINE3"
    "scanner.VeltAbRioScan export-scanner $small --from-templates"
    "report.html report $large"
  )
  for run in "${runs[@]}"; do
    read -r name args <<<"$run"
    # shellcheck disable=SC2086
    "$linux" $args -o "$out/linux-$name"
    # shellcheck disable=SC2086
    "$wine64" "$dir/cli/veltcfg.exe" $args -o "$out/windows-$name"
    cmp "$out/linux-$name" "$out/windows-$name"
    echo "$name: $(stat -c %s "$out/linux-$name") bytes, the same"
  done
fi
