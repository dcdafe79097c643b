#!/usr/bin/env bash
# Installs what is missing, builds Kalibet with warnings as errors and runs every test; builds the
# Debian package and checks it (scripts/check-package.sh); then builds the tests again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them; last builds the fuzz targets with
# clang and runs each for 20 seconds; then, when the Windows dependency cache is there, builds the
# core for Windows and runs its tests under wine, and, with the cache's Qt, builds the window tests
# and runs them under wine, then the program and its installer, and runs the installer's smoke
# test under wine and Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
jobs="$(nproc)"

echo "== Formato (clang-format)"
bash scripts/check-format.sh

echo "== Configuración y paquetes que lee"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALIBET_WERROR=ON >/dev/null
bash scripts/check-deps.sh build-test
# The check must notice a missing line: leave out the package of the Qt PDF widgets (which no
# other package of the list brings) and it fails, naming that package.
if out=$(bash scripts/check-deps.sh build-test qt6-pdf-dev 2>&1) ||
   ! grep -q "'qt6-pdf-dev'" <<<"$out"; then
  echo "check-deps no detecta un paquete que falta en scripts/install-deps.sh" >&2
  exit 1
fi

echo "== Compilación y pruebas"
cmake --build build-test -j "$jobs"
(cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

echo "== Paquete Debian (build-release, cpack) y el programa instalado en solo lectura"
bash scripts/check-package.sh

echo "== Pruebas con AddressSanitizer y UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALIBET_WERROR=ON \
  -DKALIBET_SANITIZE=ON -DKALIBET_BUILD_BENCH=OFF -DKALIBET_BUILD_TOOLS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -LE slow)
bash scripts/fuzz.sh 20

# The Windows stage needs the cross-built libraries of scripts/windows/build-deps.sh (made once, in
# ~/.cache/kalibet-windows, outside the checkout): without them it is skipped, and said so.
echo "== Windows: el núcleo compilado con mingw-w64 y sus pruebas con wine"
if reason=$(bash scripts/windows/build-deps.sh --check-core 2>&1); then
  windows_start=$(date +%s)
  bash scripts/install-deps.sh --windows
  bash scripts/windows/test-core.sh
  if reason=$(bash scripts/windows/build-deps.sh --check 2>&1); then
    echo "== Windows: las pruebas de ventanas bajo wine (plataforma offscreen)"
    bash scripts/windows/test-ui.sh
    echo "== Windows: el programa, su instalador y su prueba bajo wine y Xvfb"
    bash scripts/windows/package.sh
    bash scripts/windows/smoke.sh
  else
    echo "== Windows: las pruebas de ventanas, el programa y su instalador no se prueban: $reason"
  fi
  echo "== Windows: $(($(date +%s) - windows_start)) s"
else
  echo "== Windows: se salta, porque la caché de dependencias de Windows no está: $reason."
  echo "   Se hace una vez con: bash scripts/windows/build-deps.sh"
fi
echo "== Todo correcto"
