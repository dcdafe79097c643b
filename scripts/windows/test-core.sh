#!/usr/bin/env bash
# Cross-builds the core and its GoogleTest suites for Windows against the dependency cache
# (scripts/windows/build-deps.sh) and runs every suite under wine. Prints one line per suite and
# ends with status 1 when any fails.
#
#   bash scripts/windows/test-core.sh [build-folder]     # default build-windows-core
#
# Tests that need fork, RLIMIT_FSIZE or read-only permission bits report themselves skipped on
# Windows with that reason; the disk-fault suite is not built there. The crash trials are
# (wincrashtrials_tests: the test program starts itself as the child of each trial).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
# shellcheck source=common.sh
source scripts/windows/common.sh
build="${1:-build-windows-core}"
jobs="${KALIBET_JOBS:-$(nproc)}"

use_cache test-core --check-core
wine=/usr/lib/wine/wine64

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64.cmake" \
  -DKALIBET_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DKALIBET_WERROR=ON \
  -DKALIBET_BUILD_UI=OFF -DKALIBET_BUILD_BENCH=OFF -DKALIBET_BUILD_TOOLS=OFF >/dev/null
nice cmake --build "$build" -j "$jobs"

# One wine prefix in the cache, made on the first run (about 20 seconds).
export WINEPREFIX="$cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
# The DLLs the suites load: libcurl from the cache, the mingw runtime from the compiler.
gcc_dlls="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
export WINEPATH="Z:$prefix/bin;Z:$gcc_dlls;Z:/usr/x86_64-w64-mingw32/lib"

failed=0
while IFS= read -r exe; do
  start=$(date +%s)
  if out=$(cd "$build" && timeout 900 "$wine" "$exe" --gtest_brief=1 2>&1); then
    verdict="bien"
  else
    verdict="FALLA"
    failed=1
  fi
  counts=$(grep -E '^\[  (PASSED|SKIPPED|FAILED) +\] [0-9]+ test' <<<"$out" | tr -s ' ' |
    sed 's/\[ PASSED \]/pasan/; s/\[ SKIPPED \]/se saltan/; s/\[ FAILED \]/fallan/' |
    tr '\n' ' ')
  printf '%-45s %-6s %4ss  %s\n' "$exe" "$verdict" "$(($(date +%s) - start))" "$counts"
  if [ "$verdict" = FALLA ]; then
    grep -E '^\[  FAILED  \]|Failure|Skipped' -A4 <<<"$out" | head -n 40
  fi
done < <(cd "$build" && find tests -name '*_tests.exe' | sort)
exit "$failed"
