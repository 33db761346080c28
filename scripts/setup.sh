#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the project. Safe to run again.
set -euo pipefail

# The core, veltcfg and the simulator need the first line; the desktop program Qt 6 Widgets and a font
# (without one, windows drawn offscreen show no text); the manual pages, made by Python at build time,
# are checked through man.
packages=(build-essential cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev
          libbenchmark-dev clang clang-format clang-tidy libclang-rt-14-dev ccache cppcheck
          qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core python3 man-db)
# --display: what running the desktop program on a machine without a screen takes.
# --windows: the cross build for 64-bit Windows (mingw-w64 with std::thread) and Wine to test it
# (GoogleTest's sources come with googletest above), with a virtual X server for the test that draws
# on Qt's windows platform.
for option in "$@"; do
  case "$option" in
    --display) packages+=(xvfb xauth) ;;
    --windows) packages+=(g++-mingw-w64-x86-64-posix wine64 xvfb xauth) ;;
    # --package: the installable packages (scripts/package.sh) and their tests (scripts/test-packages.sh),
    # which load the installed completion as bash-completion does.
    --package) packages+=(nsis zip dpkg-dev xvfb xauth xdotool bash-completion) ;;
    # --shots: pictures of the Windows programs' windows under Wine (scripts/screenshots-windows.sh).
    --shots) packages+=(xvfb xauth xdotool imagemagick) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
