#!/usr/bin/env bash
# Makes the pictures of the user's guide (data/guia/img/*.png) from the program's real windows,
# so that they follow the windows: fills a scratch data folder with the shipped draw history
# (kalibet --import-csv), starts Xvfb, lets kalibet_guide_pictures open each window and take its
# picture, then shrinks the pictures with ImageMagick.
#
#   bash scripts/guide-pictures.sh [BUILD_DIR] [DISPLAY]     # defaults: build :98
#
# The build folder must hold kalibet and kalibet_guide_pictures (the default configuration
# builds both: cmake --build build --target kalibet kalibet_guide_pictures).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${1:-build}"
display="${2:-:98}"
program="$build/bin/kalibet"
pictures="$build/tools/kalibet_guide_pictures"
for exe in "$program" "$pictures"; do
  [ -x "$exe" ] || {
    echo "guide-pictures: falta $exe (cmake --build $build --target kalibet kalibet_guide_pictures)" >&2
    exit 1
  }
done
command -v Xvfb >/dev/null && command -v convert >/dev/null || {
  echo "guide-pictures: faltan Xvfb o ImageMagick (bash scripts/install-deps.sh)" >&2
  exit 1
}

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run" "$work/png"
chmod 700 "$work/run"
"$program" --data-dir "$work/datos" --import-csv "$root/data/historico.csv" >/dev/null

Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do
  [ -S "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
DISPLAY="$display" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
  "$pictures" "$build/bin" "$work/datos" "$work/png" >/dev/null

out="$root/data/guia/img"
mkdir -p "$out"
rm -f "$out"/*.png
for png in "$work/png"/*.png; do
  # Few colours in a window: a 128-colour palette keeps them sharp at a fraction of the size.
  convert "$png" -strip -dither None -colors 128 "PNG8:$out/$(basename "$png")"
done
ls -s "$out"
