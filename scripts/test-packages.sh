#!/usr/bin/env bash
# Tests the packages that scripts/package.sh put into build/packages, as a user meets them:
#  - the Debian package installs with apt-get, man shows its manual pages, bash-completion loads
#    veltcfg's completion, the manual is in /usr/share/doc/velt-ab-rio/manual with every link of its
#    pages leading to a file there, its program starts on a virtual X server with a file given to it, shows it,
#    is closed through File > Exit and keeps its settings; then it is removed again, so that the machine
#    stays as it was;
#  - the Windows installer (where there is one) runs silently in a fresh Wine prefix: the installed
#    program starts with a file given to it, shows it, keeps its settings at its registry keys; both
#    Start-menu entries are there, the Plant one with --plant; veltcfg.exe lies where the scheduled
#    task of docs/plant.md calls it and starts there; the manual folder is there, its links leading to
#    its files; and the uninstaller removes every installed file and both entries and leaves the user's
#    files and settings;
#  - the Windows zip (where there is one) holds the same manual folder.
set -euo pipefail

# The first visible window with a title matching NAME, waited for up to LIMIT seconds. xdotool's search
# dies of an X error when a window it looks at goes away meanwhile (Wine makes and drops windows while
# it starts): it is asked again until the time is up. The virtual X server's shells get it as text
# (xvfb-run's own shell drops exported functions).
find_window() { # NAME LIMIT
    local end=$((SECONDS + $2)) id
    while ((SECONDS < end)); do
        id=$(timeout $((end - SECONDS + 1)) xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.5
    done
    return 1
}
find_window_text=$(declare -f find_window)
export find_window_text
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

# The installed manual pages as man finds them by name, and veltcfg's completion as bash-completion
# loads it for the command.
test_deb_manuals() {
    local page shown
    for page in veltcfg velt-module-sim VeltAbRioCfgAdpt; do
        [[ "$(man -w "$page")" == "/usr/share/man/man1/$page.1.gz" ]] || fail "man -w $page: '$(man -w "$page" 2>&1)'"
        shown=$(MANWIDTH=100 man -P cat "$page" 2>&1) || fail "man $page: $shown"
        [[ "$shown" == *$'\nNAME\n       '"$page - "* ]] || fail "man $page shows no NAME line: $shown"
    done
    shown=$(MANWIDTH=100 man -P cat veltcfg 2>&1)
    [[ "$shown" == *"plant restore INVENTORY NAME --into DIR"* ]] || fail "man veltcfg lacks plant restore"
    echo "man veltcfg:"
    head -n 12 <<<"$shown" | sed 's/^/    /'
    # The loader returns 124 when it found the completion: bash then completes again with it.
    shown=$(bash -c 'source /usr/share/bash-completion/bash_completion; _completion_loader veltcfg
                     complete -p veltcfg && for line in "veltcfg pl" "veltcfg plant res" "veltcfg plant restore --a"; do
                         read -ra COMP_WORDS <<<"$line"; COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _veltcfg
                         echo "$line -> ${COMPREPLY[*]}"; done' 2>&1) || fail "veltcfg's completion: $shown"
    [[ "$shown" == "complete -F _veltcfg veltcfg
veltcfg pl -> plant
veltcfg plant res -> restore
veltcfg plant restore --a -> --allow-empty --any-name --approved" ]] || fail "veltcfg's completion: $shown"
    echo "bash completion loaded by bash-completion:"
    sed 's/^/    /' <<<"$shown"
}

# The manual as installed in FOLDER: its start page, every page the start page lists, and every link,
# picture and stylesheet of its pages leading to a file of the folder (scripts/check-docs.py with the
# folder as its root); the command-line guides are files there, not links into a repository.
test_manual() { # FOLDER WHAT
    local folder=$1 what=$2 out page listed
    [[ -f "$folder/index.html" ]] || fail "$what: no manual start page $folder/index.html"
    listed=$(grep -o 'href="[^"#]*' "$folder/index.html" | sed 's/^href="//' | sort -u)
    for page in $listed tree.html plant.html veltcfg.md plant.md json.md; do
        [[ -f "$folder/$page" && ! -L "$folder/$page" ]] || fail "$what: the manual's $page is not a file in $folder"
    done
    out=$(python3 scripts/check-docs.py --root "$folder" "$folder"/*.html) || fail "$what: the manual's links: $out"
    echo "$what: the manual, $(find "$folder" -type f | wc -l) files: $out"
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
    test_deb_manuals
    test_manual /usr/share/doc/velt-ab-rio/manual "the Debian package"

    local home
    home=$(mktemp -d)
    mkdir -m 0700 "$home/run"
    cp examples/small-plant.VeltAbRioAdpt "$home/Linie 3 Jürgen.VeltAbRioAdpt"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run \
        xvfb-run -a -s '-screen 0 1280x800x24' bash -c '
            VeltAbRioCfgAdpt "$1" &
            pid=$!
            eval "$find_window_text"
            id=$(find_window "^VeltAbRioCfgAdpt - NoName - Linie 3 Jürgen.VeltAbRioAdpt\$" 60)
            [[ -n "$id" ]] || { echo "no window showing the file" >&2; kill $pid; exit 1; }
            xdotool windowfocus --sync "$id" key --delay 100 alt+f x
            wait $pid' _ "$home/Linie 3 Jürgen.VeltAbRioAdpt" || fail "the installed program did not show the file and close"
    local conf=$home/.config/Morvane/VELT-AB-RIO/VeltAbRioCfgAdpt.conf
    grep -q "^File1=$home/Linie 3 Jürgen.VeltAbRioAdpt\$" "$conf" || fail "no recent file in $conf"
    grep -q "^WinMaxY=450\$" "$conf" || fail "no window rectangle in $conf"
    rm -rf "$home"
    apt_get purge velt-ab-rio
    trap - EXIT
    [[ ! -e /usr/bin/VeltAbRioCfgAdpt && ! -e /usr/lib/velt-ab-rio && ! -e /usr/share/doc/velt-ab-rio/manual ]] ||
        fail "files left after removal"
    echo "installed, started with a file, closed, settings kept, removed: $(stat -c %s "$deb") bytes"
}

# Wine in a prefix of its own that no test has seen (a fresh Windows), without Wine's own messages.
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine() { "$wine64" "$@"; }
# Waits until every Windows process of the prefix has ended (an uninstaller goes on in a copy of itself).
wine_wait() { "$wineserver" -w; }
# One registry value as "TYPE    DATA" (reg query's columns), trailing blanks cut; "(Default)" is the
# key's unnamed value (/ve). reg writes into a pipe in the console's code page (437 in Wine's C locale).
reg_value() {
    local which=(/v "$2")
    [[ "$2" == "(Default)" ]] && which=(/ve)
    wine reg query "$1" "${which[@]}" 2>/dev/null | iconv -f CP437 -t UTF-8 | tr -d '\r' | sed -n "s/^    $2    //p" | sed 's/ *$//'
}
expect_value() {  # KEY NAME TYPE [DATA]
    local got
    got=$(reg_value "$1" "$2")
    [[ "$got" == "$3${4:+    $4}" ]] || fail "$1 $2: '$got', wanted '$3${4:+    $4}'"
}
reg_has_key() { wine reg query "$1" >/dev/null 2>&1; }

# The program that the scheduled task of the plant guide (docs/plant.md) runs (its Windows path): the
# quoted first word of the /TR command of the one schtasks line, written there as
# /TR "\"PROGRAM\" ARGUMENTS".
task_doc=docs/plant.md
task_program() {
    local line rest
    line=$(grep -E '^ +schtasks /Create ' "$task_doc") || fail "$task_doc has no schtasks line"
    [[ "$line" != *$'\n'* ]] || fail "$task_doc has more than one schtasks line"
    rest=${line#*'/TR "\"'}
    [[ "$rest" != "$line" && "$rest" == *'\"'* ]] || fail "$task_doc's schtasks line has no /TR \"\\\"PROGRAM\\\" ...\""
    echo "${rest%%'\"'*}"
}

# A shortcut's text with the zero bytes dropped: its strings are UTF-16, each after its length in
# characters (2 bytes; Wine counts and writes the closing zero as well), so the arguments "--plant"
# read as $'\x07'--plant, or $'\x08'--plant from Wine.
lnk_text() { tr -d '\0' <"$1"; }

# Installs, starts with a file, closes, uninstalls: for one user (/CurrentUser) or, as administrator,
# for all (Wine's user is an administrator). $1: the mode, $2: the folder the installer must choose.
install_run_uninstall() {
    local mode=$1 instdir_win=$2 hive=$3 setup_win=$4
    local instdir
    instdir=$(wine winepath -u "$instdir_win" | tr -d '\r')
    local args=(/S)
    [[ "$mode" == one ]] && args+=(/CurrentUser)
    wine "$setup_win" "${args[@]}" || fail "$mode: the installer ended with exit code $?"
    wine_wait
    for f in VeltAbRioCfgAdpt.exe VeltDiagMonAdpt.exe VeltBtMonAdpt.exe platforms/qwindows.dll \
             styles/qwindowsvistastyle.dll Qt6Widgets.dll libstdc++-6.dll LICENSES/LGPL-3.0-only.txt \
             veltcfg.exe velt-module-sim.exe "Uninstall VeltAbRioCfgAdpt.exe"; do
        [[ -f "$instdir/$f" ]] || fail "$mode: $instdir/$f not installed"
    done
    # The command-line tools start from the install folder; for all users veltcfg.exe is run at the
    # path of the scheduled task of docs/plant.md, which must be where the installer put it.
    local cli_win=$instdir_win\\veltcfg.exe got
    if [[ "$mode" == all ]]; then
        cli_win=$(task_program)
        [[ -f "$(wine winepath -u "$cli_win" | tr -d '\r')" ]] || fail "$mode: nothing installed at $cli_win, the program of $task_doc's scheduled task"
    fi
    got=$(wine "$cli_win" --version | tr -d '\r') || fail "$mode: $cli_win --version failed"
    [[ "$got" == "veltcfg $version" ]] || fail "$mode: $cli_win --version: '$got'"
    got=$(wine "$instdir_win\\velt-module-sim.exe" --help | tr -d '\r') || fail "$mode: velt-module-sim.exe --help failed"
    [[ "${got%%$'\n'*}" == "usage: velt-module-sim [OPTIONS]" ]] || fail "$mode: velt-module-sim.exe --help: '${got%%$'\n'*}'"
    compgen -G "$instdir/Templates/*.BtModTpl" >/dev/null || fail "$mode: no templates installed"
    test_manual "$instdir/manual" "$mode"
    local uninst="$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VeltAbRioCfgAdpt"
    expect_value "$uninst" UninstallString REG_SZ "\"$instdir_win\\Uninstall VeltAbRioCfgAdpt.exe\""
    expect_value "$hive\\Software\\Classes\\.VeltAbRioAdpt" "(Default)" REG_SZ VELT-AB-RIO-ADPT.Document
    local menu
    if [[ "$mode" == one ]]; then menu=$(wine winepath -u 'C:\users\'"$(id -un)"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs' | tr -d '\r')
    else menu=$(wine winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs' | tr -d '\r'); fi
    local shortcut="$menu/VELT-AB-RIO Adapter Config Tool.lnk" plant="$menu/VELT-AB-RIO Adapter Config Tool Plant.lnk"
    [[ -f "$shortcut" ]] || fail "$mode: no Start-menu entry in $menu"
    [[ -f "$plant" ]] || fail "$mode: no Plant entry in $menu"
    local text
    text=$(lnk_text "$plant")
    [[ "$text" == *VeltAbRioCfgAdpt.exe* ]] || fail "$mode: the Plant entry does not start VeltAbRioCfgAdpt.exe"
    [[ "$text" == *[$'\x07\x08']--plant* ]] || fail "$mode: the Plant entry's arguments are not --plant"
    text=$(lnk_text "$shortcut")
    [[ "$text" != *--plant* ]] || fail "$mode: the program's own entry passes --plant"

    if [[ "$mode" == one ]]; then
        # A double-click on a file: the shell runs the open command of the file type with the file (a
        # name with a blank and a letter outside ASCII) for "%1". Wine's shell does not look at the
        # current user's file types (HKCU\Software\Classes), so the test runs that command itself.
        local file=$work/Linie\ 3\ Jürgen.VeltAbRioAdpt
        cp examples/small-plant.VeltAbRioAdpt "$file"
        local open program
        open=$(reg_value "$hive\\Software\\Classes\\VELT-AB-RIO-ADPT.Document\\shell\\open\\command" "(Default)")
        [[ "$open" == "REG_SZ    \"$instdir_win\\VeltAbRioCfgAdpt.exe\" \"%1\"" ]] || fail "$mode: open command '$open'"
        program=$instdir_win\\VeltAbRioCfgAdpt.exe
        export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES wine64 program
        file_win=$(wine winepath -w "$file" | tr -d '\r')
        export file_win
        # Wine's desktop and services of the installer's run have no display: they end here, so that
        # the program's start brings up ones on the virtual X server.
        "$wineserver" -k || true
        xvfb-run -a -s '-screen 0 1280x800x24' bash -c '
            "$wine64" "$program" "$file_win" &
            eval "$find_window_text"
            id=$(find_window "^VeltAbRioCfgAdpt - NoName - Linie 3 Jürgen.VeltAbRioAdpt\$" 120)
            [[ -n "$id" ]] || { echo "no window showing the file" >&2; exit 1; }
            # Closed as Windows closes a window; the program writes its settings at exit.
            "$wine64" taskkill /im VeltAbRioCfgAdpt.exe >/dev/null
            wait
            "'"$wineserver"'" -w' || fail "the installed program did not show the file and close"
        local key='HKCU\Software\Morvane\VELT-AB-RIO\VeltAbRioCfgAdpt'
        expect_value "$key\\Settings" WinMinX REG_DWORD 0x14
        expect_value "$key\\Settings" WinMinY REG_DWORD 0x14
        expect_value "$key\\Settings" WinMaxX REG_DWORD 0x1e0
        expect_value "$key\\Settings" WinMaxY REG_DWORD 0x1c2
        expect_value "$key\\Settings" VeltIp REG_DWORD 0x0
        expect_value "$key\\Settings" FilePath REG_SZ
        expect_value "$key\\Settings" ExportFile REG_SZ "$instdir_win\\VeltAbRioAdptAlias.csv"
        expect_value "$key\\Settings" ScanExportFile REG_SZ "$instdir_win\\ExportedVeltAbRioScan.VeltAbRioScan"
        expect_value "$key\\Recent File List" File1 REG_SZ "$(wine winepath -w "$file" | tr -d '\r')"
        # What the user made beside the program stays: an exported alias file.
        echo "user's" >"$instdir/VeltAbRioAdptAlias.csv"
    fi

    wine "$instdir_win\\Uninstall VeltAbRioCfgAdpt.exe" /S || fail "$mode: the uninstaller ended with exit code $?"
    wine_wait
    local left=""
    if [[ -d "$instdir" ]]; then
        left=$(cd "$instdir" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
    fi
    if [[ "$mode" == one ]]; then
        [[ "$left" == "VeltAbRioAdptAlias.csv " ]] || fail "$mode: left in $instdir after uninstall: '$left'"
        reg_has_key 'HKCU\Software\Morvane\VELT-AB-RIO\VeltAbRioCfgAdpt\Settings' || fail "the settings went with the uninstaller"
    else
        [[ -z "$left" && ! -d "$instdir" ]] || fail "$mode: left in $instdir after uninstall: '$left'"
    fi
    [[ ! -e "$shortcut" ]] || fail "$mode: the Start-menu entry stayed"
    [[ ! -e "$plant" ]] || fail "$mode: the Plant entry stayed"
    [[ ! -e "$(wine winepath -u "$cli_win" | tr -d '\r')" ]] || fail "$mode: $cli_win stayed"
    ! reg_has_key "$uninst" || fail "$mode: the uninstaller is still listed"
    ! reg_has_key "$hive\\Software\\Classes\\VELT-AB-RIO-ADPT.Document" || fail "$mode: the file type stayed"
    ! reg_has_key "$hive\\Software\\Classes\\.VeltAbRioAdpt" || fail "$mode: the extension stayed"
}

test_installer() {
    local setup=$packages/VeltAbRioCfgAdpt-${version}-win64-setup.exe
    if [[ ! -f "$setup" ]]; then
        echo "== the Windows installer: skipped, there is no $setup (scripts/package.sh makes it where Qt for Windows is available)"
        return
    fi
    echo "== the Windows installer: $setup"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
    unset DISPLAY WAYLAND_DISPLAY
    wine wineboot --init >/dev/null 2>&1
    wine_wait
    local setup_win
    setup_win=$(wine winepath -w "$PWD/$setup" | tr -d '\r')
    install_run_uninstall one 'C:\users\'"$(id -un)"'\AppData\Local\Programs\VeltAbRioCfgAdpt' HKCU "$setup_win"
    echo "for the current user: installed into %LOCALAPPDATA%\\Programs, opened a file through its file type, settings at their registry keys, uninstalled"
    install_run_uninstall all 'C:\Program Files\VeltAbRioCfgAdpt' HKLM "$setup_win"
    echo "for all users: installed into Program Files, veltcfg.exe started at the scheduled task's $(task_program), uninstalled"
    # The server of the last checks' Wine runs writes the prefix's registry when it ends: the prefix
    # goes once it has.
    wine_wait
    rm -rf "$work"
    trap - EXIT
}

test_zip() {
    local zip=$packages/VeltAbRioCfgAdpt-${version}-win64.zip
    if [[ ! -f "$zip" ]]; then
        echo "== the Windows zip: skipped, there is no $zip"
        return
    fi
    echo "== the Windows zip: $zip"
    local unpacked
    unpacked=$(mktemp -d)
    python3 -m zipfile -e "$zip" "$unpacked" || { rm -rf "$unpacked"; fail "the zip does not unpack"; }
    (test_manual "$unpacked/VeltAbRioCfgAdpt-${version}-win64/manual" "the zip") || { rm -rf "$unpacked"; exit 1; }
    rm -rf "$unpacked"
}

test_deb
test_installer
test_zip
