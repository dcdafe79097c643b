#!/usr/bin/env bash
# Builds the Debian package of Kalibet: a Release build in build-release (the program only: no
# tests, benchmarks or tools), then `cpack -G DEB`. Prints the package's path on its last line.
#
#   bash scripts/package.sh            # build-release/kalibet_<version>_amd64.deb
#
# Install it with `sudo apt install ./build-release/kalibet_*.deb`: apt brings the libraries it
# depends on (its Depends line comes from dpkg-shlibdeps).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${KALIBET_PACKAGE_BUILD_DIR:-build-release}"
jobs="${KALIBET_JOBS:-$(nproc)}"

command -v dpkg-shlibdeps >/dev/null || {
  echo "package: falta dpkg-shlibdeps (paquete dpkg-dev): bash scripts/install-deps.sh" >&2
  exit 1
}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALIBET_BUILD_UI=ON \
  -DKALIBET_BUILD_TESTS=OFF -DKALIBET_BUILD_BENCH=OFF -DKALIBET_BUILD_TOOLS=OFF \
  -DKALIBET_PACKAGE_INSTALL=ON -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/kalibet_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=("$build"/kalibet_*_amd64.deb)
[ -f "${deb[0]}" ] || { echo "package: cpack no ha hecho el paquete" >&2; exit 1; }
echo "$root/${deb[0]}"
