#!/usr/bin/env bash
# Makes the folder that the Windows window programs run from, as windeployqt would:
#
#   bash scripts/windows-deploy.sh BUILD QT OUT
#
# BUILD is the Windows build (scripts/windows-build.sh), QT the Qt for Windows it was built with
# (scripts/qt-windows.sh), OUT the folder to make (emptied first). OUT holds the three programs, the DLLs
# they load that are not part of Windows (Qt's and the compiler's runtime, found by following the
# imports of the programs and plugins), the windows platform plugin, the WindowsVista style, the
# Templates folder, and the license texts that shipping Qt's libraries requires (LGPL-3.0 and the GPL-3.0
# it builds on), and the manual (the guide the program compiles in, for a web browser: manual\index.html,
# its Markdown pages as the files of docs/ they link to). Everything stripped; nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$1 qt=$2 out=$3
triple=x86_64-w64-mingw32
programs=(VeltAbRioCfgAdpt VeltDiagMonAdpt VeltBtMonAdpt)
# Where a DLL that is not Windows' own comes from: Qt, then the compiler's runtime (libstdc++,
# libgcc_s) and winpthreads.
sources=("$qt/bin" "$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")" "/usr/$triple/lib")

rm -rf "$out"
mkdir -p "$out/platforms" "$out/styles" "$out/LICENSES"
for p in "${programs[@]}"; do
    cp "$build/app/$p.exe" "$out/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$out/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$out/styles/"
cp -r Templates "$out/"
cp -r -L app/help/guide "$out/manual"
cp "$qt/LICENSES/LGPL-3.0-only.txt" "$qt/LICENSES/GPL-3.0-only.txt" "$out/LICENSES/"

# The imports of each file, followed to the DLLs found in the sources; every other name is left to
# Windows (KERNEL32.dll, USER32.dll, msvcrt.dll, ...).
declare -A seen=()
queue=("$out"/*.exe "$out"/platforms/*.dll "$out"/styles/*.dll)
system=()
while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [[ -n "${seen[$key]:-}" ]] && continue
        seen[$key]=1
        found=""
        for dir in "${sources[@]}"; do
            found=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit)
            [[ -n "$found" ]] && break
        done
        if [[ -n "$found" ]]; then
            cp "$found" "$out/"
            queue+=("$out/$(basename "$found")")
        else
            system+=("$dll")
        fi
    done < <($triple-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

find "$out" \( -name '*.exe' -o -name '*.dll' \) -exec $triple-strip --strip-unneeded {} +
echo "deployed $out: $(du -sh "$out" | cut -f1), $(find "$out" -type f | wc -l) files"
echo "left to Windows: $(printf '%s\n' "${system[@]}" | sort -f | tr '\n' ' ')"
