#!/usr/bin/env bash
# Draws the program icon of app/desktop/velt-ab-rio.svg (the same shapes, in its 16-unit grid) at the
# sizes Windows shows, each at its own size, and writes them into app/windows/velt-ab-rio.ico, the icon
# of the Windows programs (checked in; run again after the picture changes). Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shapes="fill '#3b6ea5' stroke '#283848' stroke-width 0.6 roundrectangle 1.5,3.5 14.5,13.5 1.5,1.5
        stroke '#ffffff' stroke-width 1
        line 4,5.5 4,11.5 line 6.5,5.5 6.5,11.5 line 9,5.5 9,11.5 line 11.5,5.5 11.5,11.5
        fill '#f2c037' stroke '#7a5c00' stroke-width 0.4
        polygon 10,0.5 6.5,8 9,8 7,15.5 12.5,6.5 10,6.5 12,0.5"
pictures=()
for size in 16 24 32 48 64 256; do
    scale=$(awk -v s="$size" 'BEGIN { printf "%.4f", s / 16 }')
    convert -size "${size}x${size}" xc:none -draw "affine $scale,0,0,$scale,0,0 $shapes" "png32:$work/$size.png"
    pictures+=("$work/$size.png")
done
convert "${pictures[@]}" app/windows/velt-ab-rio.ico
echo "app/windows/velt-ab-rio.ico: $(stat -c %s app/windows/velt-ab-rio.ico) bytes"
