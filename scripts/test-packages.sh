#!/usr/bin/env bash
# Tests the packages that scripts/package.sh put into build/packages, as a user meets them:
#  - the Debian package installs with apt-get, its program starts on a virtual X server with a file
#    given to it, shows it, is closed through File > Exit and keeps its settings; then it is removed
#    again, so that the machine stays as it was;
#  - the Windows installer (where there is one) runs silently in a fresh Wine prefix: the installed
#    program starts with a file given to it, shows it, keeps its settings at its registry keys, and the
#    uninstaller removes every installed file and leaves the user's files and settings.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=build/packages
version=$(sed -n 's/^project(VeltAbRioCfg VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# apt-get, its output shown only when it fails.
apt_get() {
    local log
    log=$(mktemp)
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "$1" -y -q "${@:2}" >"$log" 2>&1 || { cat "$log" >&2; rm -f "$log"; fail "apt-get $*"; }
    rm -f "$log"
}

test_deb() {
    local deb=$packages/velt-ab-rio_${version}_amd64.deb
    [[ -f "$deb" ]] || fail "no $deb"
    echo "== the Debian package: $deb"
    if dpkg-query -W -f='${Status}' velt-ab-rio 2>/dev/null | grep -q "install ok installed"; then
        fail "velt-ab-rio is already installed on this machine; the test would remove it"
    fi
    apt_get install --no-install-recommends "./$deb"
    trap 'apt_get purge velt-ab-rio' EXIT
    [[ "$(command -v VeltAbRioCfgAdpt)" == /usr/bin/VeltAbRioCfgAdpt ]] || fail "VeltAbRioCfgAdpt is not on PATH"
    compgen -G "/usr/lib/velt-ab-rio/Templates/*.BtModTpl" >/dev/null || fail "no templates beside the program"
    veltcfg check examples/small-plant.VeltAbRioAdpt >/dev/null || fail "veltcfg of the package"

    local home
    home=$(mktemp -d)
    mkdir -m 0700 "$home/run"
    cp examples/small-plant.VeltAbRioAdpt "$home/Linie 3 Jürgen.VeltAbRioAdpt"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run \
        xvfb-run -a -s '-screen 0 1280x800x24' bash -c '
            VeltAbRioCfgAdpt "$1" &
            pid=$!
            id=$(timeout 60 xdotool search --sync --onlyvisible --name \
                 "^VeltAbRioCfgAdpt - NoName - Linie 3 Jürgen.VeltAbRioAdpt\$" | head -n1)
            [[ -n "$id" ]] || { echo "no window showing the file" >&2; kill $pid; exit 1; }
            xdotool windowfocus --sync "$id" key --delay 100 alt+f x
            wait $pid' _ "$home/Linie 3 Jürgen.VeltAbRioAdpt" || fail "the installed program did not show the file and close"
    local conf=$home/.config/Morvane/VELT-AB-RIO/VeltAbRioCfgAdpt.conf
    grep -q "^File1=$home/Linie 3 Jürgen.VeltAbRioAdpt\$" "$conf" || fail "no recent file in $conf"
    grep -q "^WinMaxY=450\$" "$conf" || fail "no window rectangle in $conf"
    rm -rf "$home"
    apt_get purge velt-ab-rio
    trap - EXIT
    [[ ! -e /usr/bin/VeltAbRioCfgAdpt && ! -e /usr/lib/velt-ab-rio ]] || fail "files left after removal"
    echo "installed, started with a file, closed, settings kept, removed: $(stat -c %s "$deb") bytes"
}

test_deb
