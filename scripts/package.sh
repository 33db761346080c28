#!/usr/bin/env bash
# Builds the installable packages into build/packages (installs what is missing first):
#
#   VeltAbRioCfgAdpt-VERSION-win64.zip        Windows, portable: the window programs with the DLLs and
#                                             plugins they load, Templates, the license texts, the
#                                             manual folder, veltcfg.exe, velt-module-sim.exe and the
#                                             examples
#   VeltAbRioCfgAdpt-VERSION-win64-setup.exe  Windows installer (NSIS) of the same programs with
#                                             veltcfg.exe and velt-module-sim.exe (no examples)
#   velt-ab-rio_VERSION_amd64.deb             the Linux build, for Debian 12, with the manual pages,
#                                             veltcfg's bash completion and the manual
#                                             (/usr/share/doc/velt-ab-rio/manual)
#
# --no-deb leaves the Debian package out (and build/release alone, which it is built from).
# Qt for Windows comes from scripts/qt-windows.sh: the shared tarball, or, where there is none, built
# from Debian's source (about 35 minutes). scripts/test-packages.sh tests the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=1
for option in "$@"; do
    case "$option" in
        --no-deb) deb=0 ;;
        *) echo "usage: scripts/package.sh [--no-deb]" >&2; exit 2 ;;
    esac
done

bash scripts/setup.sh --windows --package
jobs=${VELT_JOBS:-$(nproc)}
out=build/packages
version=$(sed -n 's/^project(VeltAbRioCfg VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ((deb)); then
    echo "== the Debian package"
    linux=build/release
    [[ -f "$linux/CMakeCache.txt" ]] || cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$linux" -j "$jobs" --target VeltAbRioCfgAdpt VeltDiagMonAdpt VeltBtMonAdpt veltcfg velt-module-sim \
        VeltAbRioCfgAdpt_man_page veltcfg_man_page velt-module-sim_man_page veltcfg_bash_completion
    (cd "$linux" && cpack -G DEB -B "$work/deb" >/dev/null)
    mv "$work"/deb/*.deb "$out/"
    echo "$out/velt-ab-rio_${version}_amd64.deb"
else
    echo "== the Debian package: left out (--no-deb)"
fi

echo "== the Windows programs"
qt=$(bash scripts/qt-windows.sh)
VELT_JOBS=$jobs VELT_QT_WINDOWS=$qt bash scripts/windows-build.sh
windows=build/windows
name=VeltAbRioCfgAdpt-$version-win64
folder=$work/$name
bash scripts/windows-deploy.sh "$windows" "$qt" "$folder"
# The command-line tools go beside the programs before the lists are made, so that the installer puts
# them into the install folder (where the scheduled task of docs/plant.md calls veltcfg.exe) and its
# uninstaller removes them again.
cp "$windows/cli/veltcfg.exe" "$windows/tools/module-sim/velt-module-sim.exe" "$folder/"
x86_64-w64-mingw32-strip --strip-unneeded "$folder/veltcfg.exe" "$folder/velt-module-sim.exe"
# The installer lists every file it installs, so that its uninstaller removes those and nothing else.
(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/files.txt"
(
    cd "$folder"
    find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort | while read -r dir; do
        echo "SetOutPath \"\$INSTDIR\\${dir//\//\\}\""
        find "$dir" -maxdepth 1 -type f | LC_ALL=C sort | while read -r f; do
            echo "File \"$PWD/$f\""
        done
    done
    echo "SetOutPath \"\$INSTDIR\""
    find . -maxdepth 1 -type f | sed 's|^\./||' | LC_ALL=C sort | while read -r f; do
        echo "File \"$PWD/$f\""
    done
) >"$work/files.nsh"
{
    sed 's|/|\\|g; s|^|Delete "$INSTDIR\\|; s|$|"|' "$work/files.txt"
    # Deepest folders first; RMDir leaves a folder that still holds something of the user's.
    (cd "$folder" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) |
        sed 's|/|\\|g; s|^|RMDir "$INSTDIR\\|; s|$|"|'
} >"$work/unfiles.nsh"
makensis -V2 -DVERSION="$version" -DICON="$PWD/app/windows/velt-ab-rio.ico" -DFILES_NSH="$work/files.nsh" \
    -DUNFILES_NSH="$work/unfiles.nsh" -DOUT_FILE="$PWD/$out/$name-setup.exe" packaging/windows/VeltAbRioCfgAdpt.nsi
echo "$out/$name-setup.exe"

# The zip: the same folder with the examples beside the programs.
cp -r examples "$folder/"
rm -f "$out/$name.zip"
(cd "$work" && zip -q -X -r "$OLDPWD/$out/$name.zip" "$name")
echo "$out/$name.zip"
ls -l "$out"
