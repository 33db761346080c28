#!/usr/bin/env bash
# Puts Qt 6.4.2 for 64-bit Windows (mingw-w64) into a cache folder and prints that folder on stdout.
#
#   bash scripts/qt-windows.sh [--no-build] [PREFIX]
#                                    default PREFIX: ${XDG_CACHE_HOME:-~/.cache}/velt/qt-6.4.2-mingw-w64
#   bash scripts/qt-windows.sh --tarball DIR
#
# Does nothing when PREFIX already holds that version. Otherwise it unpacks the prebuilt tarball that
# the repository holds (toolchains/qt-6.4.2-mingw-w64.tar.xz, after checking it against the SHA-256 file
# beside it; VELT_TOOLCHAINS_DIR names another folder to take it from), or, where the tarball is missing
# or does not match its SHA-256, builds qtbase from Debian's own qt6-base source package with the
# mingw-w64 compilers as toolchains/README.md says: about 35 minutes on two cores.
#
# --no-build: where it would have to build, it says why and exits with 3 instead.
# --tarball DIR: builds from source and writes the tarball and its .sha256 into DIR (how the one in
# toolchains/ is made again).
set -euo pipefail
cd "$(dirname "$0")/.."

no_build=0
tarball_dir=""
case "${1:-}" in
    --no-build) no_build=1; shift ;;
    --tarball)
        [[ -n "${2:-}" ]] || { echo "usage: scripts/qt-windows.sh --tarball DIR" >&2; exit 2; }
        mkdir -p "$2"
        tarball_dir=$(cd "$2" && pwd)
        shift 2 ;;
esac
version=6.4.2
name=qt-$version-mingw-w64
prefix=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/velt/$name}
if [[ -n "$tarball_dir" ]]; then
    # A build of its own, never the cache folder that other runs use.
    prefix=$(mktemp -d "${TMPDIR:-/tmp}/qt-tarball.XXXXXX")/$name
fi
stamp=$prefix/.velt-qt-version

say() { echo "qt-windows: $*" >&2; }

# What makes the folder usable: this version's CMake package, the toolchain file and the core DLL.
ready() {
    [[ -f "$stamp" && "$(head -n1 "$stamp")" == "$version" ]] &&
        [[ -f "$prefix/bin/Qt6Core.dll" && -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]] &&
        grep -q "PACKAGE_VERSION \"$version\"" "$prefix/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake"
}

# The folder that holds the tarball: VELT_TOOLCHAINS_DIR when set, else the repository's own.
find_toolchains() {
    local dir=${VELT_TOOLCHAINS_DIR:-$PWD/toolchains}
    if [[ -f "$dir/$name.tar.xz" ]]; then
        (cd "$dir" && pwd)
    fi
}

# Whether the tarball matches the SHA-256 recorded beside it (a missing record is no match).
tarball_matches() {
    local tarball=$1/$name.tar.xz want have
    say "checking $tarball"
    if [[ ! -f "$tarball.sha256" ]]; then
        say "no $tarball.sha256 to check the tarball against: not used"
        return 1
    fi
    want=$(awk '{print $1; exit}' "$tarball.sha256")
    have=$(sha256sum "$tarball" | awk '{print $1}')
    if [[ "$want" != "$have" ]]; then
        say "SHA-256 of $tarball is $have, expected $want: not used"
        return 1
    fi
}

# Unpacks the tarball beside PREFIX and moves it into place only when complete, so that an interrupted
# run never leaves a half-unpacked Qt that a later run would take for a whole one.
unpack() {
    local tarball=$1/$name.tar.xz work have
    have=$(sha256sum "$tarball" | awk '{print $1}')
    work=$(mktemp -d "$(dirname "$prefix")/.unpack.XXXXXX")
    cleanup+=("$work")
    say "unpacking into $prefix"
    tar --no-same-owner -xJf "$tarball" -C "$work"
    echo "$version" >"$work/$name/.velt-qt-version"
    echo "tarball sha256 $have" >>"$work/$name/.velt-qt-version"
    rm -rf "$prefix"
    mv "$work/$name" "$prefix"
}

# The source path: Debian's qt6-base source package from the machine's configured Debian mirror,
# fetched with a private apt configuration (the system's sources are left as they are; apt checks the
# index signature and the files' checksums), configured as the shared tarball was made.
build_from_source() {
    say "building Qt $version for Windows from source (about 35 minutes)"
    bash scripts/setup.sh --windows
    local need=(g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev qt6-base-dev-tools ninja-build)
    local missing=() p
    for p in "${need[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        local sudo=""
        [[ $(id -u) -eq 0 ]] || sudo="sudo"
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi

    local work
    work=$(mktemp -d "$(dirname "$prefix")/.build.XXXXXX")
    rm -rf "$prefix.new"
    cleanup+=("$work" "$prefix.new")
    mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
        "$work/src" "$work/build"
    # Every "deb" entry of the machine's sources, as "deb-src" (deb822 files and one-line lists).
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" ]] || continue
        awk '/^Types:/ { if ($0 ~ /(^|[ \t])deb([ \t]|$)/) print "Types: deb-src"; else print; next } { print }' \
            "$f" >"$work/apt/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$f" ]] || continue
        sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >>"$work/apt/sources.list.d/velt-src.list"
    done
    local apt=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
               -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
               -o "Debug::NoLocking=1")
    apt-get "${apt[@]}" update -q
    (cd "$work/src" && apt-get "${apt[@]}" source --download-only qt6-base)
    local orig
    orig=$(ls "$work/src"/qt6-base_"$version"*.orig.tar.xz)
    tar --no-same-owner -xJf "$orig" -C "$work/src"
    local src
    src=$(dirname "$(ls "$work"/src/*/configure | head -n1)")

    # The toolchain the tarball was built with; it stays in the prefix as the tarball's does.
    mkdir -p "$prefix.new"
    cat >"$prefix.new/mingw-w64-toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
    # The tablet header wintab.h is not in Debian's source: hence -no-feature-tabletevent.
    (cd "$work/build" && "$src/configure" -prefix "$prefix.new" -release -opensource -confirm-license \
        -nomake tests -nomake examples -no-opengl -no-dbus -no-feature-sql -no-feature-network \
        -no-feature-tabletevent -xplatform win32-g++ -qt-host-path /usr \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix.new/mingw-w64-toolchain.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    cmake --build "$work/build" --parallel "${VELT_JOBS:-$(nproc)}"
    cmake --install "$work/build"
    find "$prefix.new" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
    cp -r "$src/LICENSES" "$prefix.new/"
    printf '%s\nbuilt from %s\n' "$version" "$(basename "$orig")" >"$prefix.new/.velt-qt-version"
    rm -rf "$prefix"
    mv "$prefix.new" "$prefix"
}

# Folders of an unfinished run, removed however the script ends.
cleanup=()
trap 'rm -rf "${cleanup[@]}"' EXIT
mkdir -p "$(dirname "$prefix")"
# One run at a time per cache folder: a second one waits, then finds the folder ready.
exec 9>"$prefix.lock"
flock 9
if ready; then
    echo "$prefix"
    exit 0
fi
if [[ -n "$tarball_dir" ]]; then
    build_from_source
    tar -cJf "$tarball_dir/$name.tar.xz" -C "$(dirname "$prefix")" --exclude=.velt-qt-version "$name"
    (cd "$tarball_dir" && sha256sum "$name.tar.xz" >"$name.tar.xz.sha256")
    rm -rf "$(dirname "$prefix")"
    say "wrote $tarball_dir/$name.tar.xz and its .sha256"
    exit 0
fi
toolchains=$(find_toolchains)
if [[ -n "$toolchains" ]] && tarball_matches "$toolchains"; then
    unpack "$toolchains"
elif ((no_build)); then
    say "Qt $version for Windows is not in $prefix and no usable $name.tar.xz was found (${VELT_TOOLCHAINS_DIR:-toolchains/})"
    exit 3
else
    build_from_source
fi
ready || { say "$prefix does not hold Qt $version after all"; exit 1; }
echo "$prefix"
