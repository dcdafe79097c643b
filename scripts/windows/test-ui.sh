#!/usr/bin/env bash
# Cross-builds the window tests (QtTest, tests/ui/) for Windows against the dependency cache
# (scripts/windows/build-deps.sh) and runs each under wine on Qt's offscreen platform, with the
# fonts the program brings (fonts/ beside the test programs) and its Fusion style. Prints one line
# per suite and ends with status 1 when any fails.
#
#   bash scripts/windows/test-ui.sh [build-folder]     # default build-windows-ui
#   KALIBET_SCREENSHOTS=<folder> bash scripts/windows/test-ui.sh    # the look tests' pictures
#
# The suites that read back printed PDFs (QPdfDocument) are not built: Qt PDF is not built for
# mingw (tests/ui/CMakeLists.txt).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
# shellcheck source=common.sh
source scripts/windows/common.sh
build="${1:-build-windows-ui}"
jobs="${KALIBET_JOBS:-4}"

use_cache test-ui --check
wine=/usr/lib/wine/wine64

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
  -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64.cmake" \
  -DKALIBET_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DKALIBET_WERROR=ON \
  -DKALIBET_BUILD_BENCH=OFF -DKALIBET_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
nice cmake --build "$build" -j "$jobs" --target kalibet_ui_tests

# The wine prefix of the core tests (scripts/windows/test-core.sh), made on the first run.
export WINEPREFIX="$cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
# Qt's DLLs (its plugins are found beside Qt6Core.dll), libcurl, the mingw runtime.
gcc_dlls="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
export WINEPATH="Z:$prefix/qt6/bin;Z:$prefix/bin;Z:$gcc_dlls;Z:/usr/x86_64-w64-mingw32/lib"
# Wine hands the environment on, but the pictures' folder must be a Windows path.
if [ -n "${KALIBET_SCREENSHOTS:-}" ]; then
  mkdir -p "$KALIBET_SCREENSHOTS"
  KALIBET_SCREENSHOTS="$("$wine" winepath -w "$(realpath "$KALIBET_SCREENSHOTS")" | tr -d '\r')"
  export KALIBET_SCREENSHOTS
fi

# Qt splits the platform's options at every ':', so the screens' file goes without its drive
# letter: a path from the root of the current drive, the build folder's Z:.
screen_option() {
  local file
  file="$("$wine" winepath -w "$root/tests/ui/shell/screens/screen-$1.json" | tr -d '\r')"
  echo "offscreen:configfile=${file#?:}"
}

# The suites that measure the window against the screen run once on each screen.
screened="window_look_tests small_screen_tests"
runs=()
while IFS= read -r exe; do
  name="$(basename "$exe" .exe)"
  if [[ " $screened " == *" $name "* ]]; then
    runs+=("$name 1280x900" "$name 1366x728")
  else
    runs+=("$name -")
  fi
done < <(cd "$build/tests/ui" && find . -maxdepth 1 -name '*_tests.exe' | sort)

failed=0
mkdir -p "$build/tests/ui/results"
for run in "${runs[@]}"; do
  read -r name screen <<<"$run"
  platform=offscreen
  label="$name"
  log="results/$name.txt"
  if [ "$screen" != - ]; then
    platform="$(screen_option "$screen")"
    label="$name ($screen)"
    log="results/$name-$screen.txt"
  fi
  rm -f "$build/tests/ui/$log"
  start=$(date +%s)
  # QtTest writes to the debugger, not to the console, under wine: its log goes to a file.
  if (cd "$build/tests/ui" && timeout 900 "$wine" "$name.exe" -platform "$platform" \
      -o "${log//\//\\},txt" >"${log%.txt}.out" 2>&1); then
    verdict="bien"
  else
    verdict="FALLA"
    failed=1
  fi
  counts=$(sed -n 's/^Totals: \([0-9]*\) passed, \([0-9]*\) failed, \([0-9]*\) skipped.*/pasan \1, fallan \2, se saltan \3/p' \
    "$build/tests/ui/$log" 2>/dev/null || true)
  printf '%-45s %-6s %4ss  %s\n' "$label" "$verdict" "$(($(date +%s) - start))" \
    "${counts:-sin resultado}"
  if [ "$verdict" = FALLA ]; then
    grep -E '^FAIL!|^QFATAL' -A2 "$build/tests/ui/$log" 2>/dev/null | head -n 40 || true
    # What the program itself said (a font that did not load, a crash).
    tail -n 5 "$build/tests/ui/${log%.txt}.out"
  fi
  # What was skipped, and why.
  grep -E '^SKIP' "$build/tests/ui/$log" 2>/dev/null | head -n 20 || true
done
exit "$failed"
