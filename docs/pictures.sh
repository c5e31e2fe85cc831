#!/usr/bin/env bash
# Draws the pictures of the manual's PNG section (docs/manual.md) with the program itself: a photo
# imported as before (cropped, nearest colour) and with each dithering, and
# a drawing exported as before (720 x 300) and now, beside the window's F12
# screenshot of it.
#
#   docs/pictures.sh [PHOTO.png]
#
# The photo is coffee.png of scikit-image's sample data ("Coffee cup",
# courtesy of Pikolo Espresso Bar, CC0 by the photographer, Rachel
# Michetti), taken from Debian's python3-skimage package (downloaded with
# apt-get download and unpacked here, not installed) unless one is given.
# Needs a build (MIRAVELT, default build/test/miravelt), xvfb-run and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${MIRAVELT:-build/test/miravelt}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

photo=${1:-}
if [ -z "$photo" ]; then
  (cd "$work" && apt-get download -qq python3-skimage && dpkg-deb -x python3-skimage_*.deb skimage)
  photo=$work/skimage/usr/lib/python3/dist-packages/skimage/data/coffee.png
fi

# The photo: as --from-png made it before, then fitted with each dithering.
"$program" --from-png "$photo" "$work/BEFORE.PIC" --crop --dither nearest 2>/dev/null
"$program" --to-png "$work/BEFORE.PIC" docs/pictures-photo-before.png
for dither in nearest floyd-steinberg bayer; do
  "$program" --from-png "$photo" "$work/$dither.PIC" --dither "$dither" 2>/dev/null
  "$program" --to-png "$work/$dither.PIC" "docs/pictures-photo-$dither.png"
done

# The drawing, saved as PICTURE.PIC by a headless run; exported as before and now.
"$program" --headless --script docs/pictures.script --display "$work/display.mem" --drive C="$work"
"$program" --to-png "$work/PICTURE.PIC" docs/pictures-export-before.png --png-exact
"$program" --to-png "$work/PICTURE.PIC" docs/pictures-export.png

# The window at scale 1 on a virtual X display, its strip hidden with Space,
# and F12: the screenshot lands in the current directory. The picture's
# display file goes into the scratch folder.
mkdir "$work/shot"
(
  cd "$work/shot"
  XDG_STATE_HOME="$work/state" xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$0" --scale 1 "$1" & pid=$!
    xdotool search --sync --name MIRAVELT >/dev/null
    sleep 1
    xdotool key Return
    sleep 0.5
    xdotool key space
    sleep 0.5
    xdotool key F12
    for i in $(seq 50); do ls miravelt-*.png >/dev/null 2>&1 && break; sleep 0.1; done
    kill "$pid"; wait "$pid" || true
  ' "$program" "$work/PICTURE.PIC"
)
cp "$work"/shot/miravelt-*.png docs/pictures-window.png
echo "docs/pictures-*.png drawn"
