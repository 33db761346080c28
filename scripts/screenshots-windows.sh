#!/usr/bin/env bash
# Pictures of the Windows desktop program as it runs under Wine with Qt's windows platform plugin, on a
# virtual X server (default folder build/screenshots/windows): the main window with the large example
# open, the window with the File menu open, the I/O module dialog of the first module slot, and the
# Plant window against the simulated example plant (velt-plant-shots.exe, drawn by Qt). Builds
# and deploys the Windows programs first (Qt for Windows from scripts/qt-windows.sh). Compare with the
# Linux pictures of scripts/screenshots.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/screenshots/windows}
bash scripts/setup.sh --windows --shots
qt=$(bash scripts/qt-windows.sh)
VELT_QT_WINDOWS=$qt bash scripts/windows-build.sh
dir=build/windows
deployed=$dir/deployed
bash scripts/windows-deploy.sh "$dir" "$qt" "$deployed" >/dev/null
mkdir -p "$out"

wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# A prefix of its own, so that the pictures never meet the settings of a test run.
export WINEPREFIX="$PWD/$dir/wineprefix-shots" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export wine64 wineserver out deployed
config="Z:$(pwd | tr / '\\')\\examples\\large-plant.VeltAbRioAdpt"
export config
# The Plant window's pictures: its program beside the deployed ones, with the one Qt library more it needs.
cp "$dir/app/tools/velt-plant-shots.exe" "$qt/bin/Qt6Test.dll" "$deployed/"
plant="Z:$(pwd | tr / '\\')\\examples\\plant.csv"
winout="Z:$(cd "$out" && pwd | tr / '\\')"
windows=$dir
export plant winout windows

xvfb-run -a -s '-screen 0 1280x800x24' bash -c '
    set -euo pipefail
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p
    trap "\"$wineserver\" -k 2>/dev/null || true" EXIT
    [[ -f "$WINEPREFIX/system.reg" ]] || "$wine64" wineboot --init >/dev/null 2>&1
    # The window rectangle of the Linux pictures (20, 20) - (920, 660), as a user who made it that
    # large has it stored.
    key="HKCU\\Software\\Morvane\\VELT-AB-RIO\\VeltAbRioCfgAdpt\\Settings"
    for v in "WinMinX 20" "WinMinY 20" "WinMaxX 920" "WinMaxY 660"; do
        set -- $v
        "$wine64" reg add "$key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null
    done
    shot() { # WINDOW FILE: the window as the screen shows it, after the program has drawn it
        sleep 1
        import -window "$1" "$out/$2"
        echo "$out/$2"
    }
    find_window() {
        # Nothing found is an empty answer, told by the caller, not the end of the script (pipefail).
        { timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null || true; } | head -n1
    }
    "$wine64" "$deployed/VeltAbRioCfgAdpt.exe" "$config" &
    main=$(find_window "^VeltAbRioCfgAdpt - MILL-HOT-END|^VeltAbRioCfgAdpt - NoName - large-plant")
    [[ -n "$main" ]] || { echo "the main window did not show" >&2; exit 1; }
    shot "$main" main-window.png
    # A menu is a window of its own: the picture is taken of the screen, cut to the main window and
    # the menu below its bar.
    xdotool windowfocus --sync "$main" key alt+f
    eval "$(xdotool getwindowgeometry --shell "$main")"
    sleep 1
    import -window root -crop "${WIDTH}x$((HEIGHT + 40))+$X+$Y" +repage "$out/menu-file.png"
    echo "$out/menu-file.png"
    xdotool key Escape Escape
    # The menu bar lets the keyboard go only once both Escapes are handled.
    sleep 1
    # The tree: the root, the first rack, its first partial rack, its first slot; Enter opens the
    # slot as a double-click on it does.
    xdotool windowfocus --sync "$main" key --delay 150 Home Right Down Right Down Right Down Return
    dialog=$(find_window "^I/O Module Properties - R")
    [[ -n "$dialog" ]] || { echo "the I/O module dialog did not show" >&2; exit 1; }
    shot "$dialog" io-module-dialog.png
    xdotool windowfocus --sync "$dialog" key Escape
    xdotool windowfocus --sync "$main" key --delay 150 alt+f x
    wait

    # The Plant window: the example plant played by the simulator, the pictures drawn by the program.
    sim_out=$(mktemp)
    "$wine64" "$windows/tools/module-sim/velt-module-sim.exe" --plant "$plant" >"$sim_out" 2>&1 &
    sim=$!
    for _ in $(seq 300); do
        grep -q "^listening on" "$sim_out" && break
        sleep 0.1
    done
    "$wine64" "$deployed/velt-plant-shots.exe" "$winout" "$plant"
    kill "$sim" 2>/dev/null || true
    rm -f "$sim_out"
'
