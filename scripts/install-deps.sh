#!/usr/bin/env bash
# Installs the Debian packages Kalibet needs to build, run and test, when any is missing.
#
#   bash scripts/install-deps.sh              # the program and its tests on Linux
#   bash scripts/install-deps.sh --windows    # besides: the Windows stage (cross compiler, wine,
#                                             # NSIS, the installer's icon and smoke run tools)
#   bash scripts/install-deps.sh --list [--windows]   # print the list and install nothing
#
# Everything is installed without recommended packages, so each list names all it relies on.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev qt6-pdf-dev
  libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick clang-format
  fonts-dejavu-core qt6-translations-l10n
  lintian appstream
  clang-14 libclang-rt-14-dev
)

# The Windows stage (scripts/windows/): the mingw-w64 cross compiler (its objdump follows the
# DLLs), wine64 (run directly as /usr/lib/wine/wine64; its recommended wrapper package `wine` is
# not needed), NSIS, Qt's host tools (moc, rcc, uic: the cross-built Qt uses them), tcl (SQLite's amalgamation is generated with it), googletest's sources
# (cross-built), rsvg-convert (librsvg2-bin: ImageMagick alone reads no SVG) for the icon, and for
# the smoke run xdpyinfo (x11-utils) and xdotool, which answer and watch the program under Xvfb.
windows_packages=(
  g++-mingw-w64-x86-64 wine64 nsis tcl googletest qt6-base-dev-tools
  librsvg2-bin x11-utils xdotool
)

list=false
windows=false
for arg in "$@"; do
  case "$arg" in
    --list) list=true ;;
    --windows) windows=true ;;
    *) echo "install-deps: opción desconocida: $arg" >&2; exit 2 ;;
  esac
done
$windows && packages+=("${windows_packages[@]}")

if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando paquetes: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
