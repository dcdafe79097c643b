#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, -DKALIBET_FUZZ=ON, in build-fuzz) and runs each from a copy
# of its seed corpus for a while; fails on any finding (crash, leak, sanitizer report, time-out).
# Usage: bash scripts/fuzz.sh [seconds per target, default 20] [reader ...]
#   KALIBET_FUZZ_JOBS=N   runs N fuzzing processes per target (default 1)
#   KALIBET_FUZZ_KEEP=dir keeps the grown corpora and any finding in dir
#   KALIBET_FUZZ_NO_BUILD=1 runs the targets as built (build-fuzz must be configured and built)
#   KALIBET_FUZZ_SKIP="r1 r2" leaves those readers out (a known finding not mended yet)
#   KALIBET_FUZZ_RUNS=N   stops each target after N executions (with 0 seconds: no time limit)
#   KALIBET_FUZZ_GROWN=1  also starts from fuzz/grown/<reader>, the corpus an earlier long run
#                         grew (a long run goes on from there instead of starting over)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-20}"
shift || true
build="${KALIBET_FUZZ_BUILD:-build-fuzz}"
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
echo "== Fuzzing (libFuzzer, ${seconds} s por lector)"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALIBET_FUZZ=ON \
  -DKALIBET_WERROR=ON >/dev/null
read -r -a readers < <(tr ";" " " <"$build/fuzz-readers.txt"; echo)
[ $# -gt 0 ] && readers=("$@")
for skip in ${KALIBET_FUZZ_SKIP:-}; do
  for i in "${!readers[@]}"; do [ "${readers[$i]}" = "$skip" ] && unset 'readers[i]'; done
done
readers=("${readers[@]}")
if [ -z "${KALIBET_FUZZ_NO_BUILD:-}" ]; then
  cmake --build "$build" -j "${KALIBET_FUZZ_BUILD_JOBS:-$(nproc)}" \
    --target "${readers[@]/#/fuzz_}"
fi

work="${KALIBET_FUZZ_KEEP:-$(mktemp -d)}"
[ -z "${KALIBET_FUZZ_KEEP:-}" ] && trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
failed=()
for reader in "${readers[@]}"; do
  corpus="$work/$reader/corpus"
  findings="$work/$reader/findings"
  mkdir -p "$corpus" "$findings"
  # A copy: the run adds files to its corpus, never to the repository.
  cp -r "fuzz/corpus/$reader/." "$corpus/"
  if [ -n "${KALIBET_FUZZ_GROWN:-}" ] && [ -d "fuzz/grown/$reader" ]; then
    cp -r "fuzz/grown/$reader/." "$corpus/"
  fi
  echo "== fuzz_$reader (${seconds} s${KALIBET_FUZZ_RUNS:+, ${KALIBET_FUZZ_RUNS} ejecuciones}) $(date -u +%FT%TZ)"
  parallel=()
  if [ -n "${KALIBET_FUZZ_RUNS:-}" ]; then
    parallel+=(-runs="$KALIBET_FUZZ_RUNS")
  fi
  if [ "${KALIBET_FUZZ_JOBS:-1}" -gt 1 ]; then
    parallel+=(-fork="$KALIBET_FUZZ_JOBS")
  fi
  if ! (cd "$findings" && "$root/$build/bin/fuzz_$reader" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$findings/" "${parallel[@]}" \
        "$corpus" >"$work/$reader/log" 2>&1); then
    failed+=("$reader")
    tail -n 60 "$work/$reader/log"
    ls "$findings"
  else
    # One process prints its final stats; with -fork the last status line has the total.
    { grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$reader/log" ||
      grep -E "^#[0-9]+:" "$work/$reader/log" | tail -n 1; } | tr '\n' ' '
    echo "$(date -u +%FT%TZ)"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Hallazgos en: ${failed[*]} (entradas en ${KALIBET_FUZZ_KEEP:-la carpeta temporal})"
  exit 1
fi
echo "Fuzzing sin hallazgos"
