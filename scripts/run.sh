#!/usr/bin/env bash
# Installs what is missing, builds Kalibet and starts it. Without a display it starts the
# program under Xvfb (display :99) so that it can be seen in a screenshot.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kalibet

exe="$root/build/bin/kalibet"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla (DISPLAY vacío): Kalibet se abre en Xvfb, display :99."
  echo "Captura de pantalla: DISPLAY=:99 import -window root captura.png"
  if ! pgrep -f "Xvfb :99" >/dev/null; then
    Xvfb :99 -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    sleep 1
  fi
  export DISPLAY=:99
fi
exec "$exe" "$@"
