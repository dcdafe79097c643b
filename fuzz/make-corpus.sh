#!/usr/bin/env bash
# Rebuilds the seed corpora of fuzz/corpus/ from real samples (the shared results, answers shaped
# as the update tests write them, the shipped tablas.bin). Kept regression inputs (names starting
# with "crash-" or "regression-") are left alone.
# Usage: bash fuzz/make-corpus.sh   (uses the build-fuzz folder of scripts/fuzz.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${KALIBET_FUZZ_BUILD:-build-fuzz}"
export CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALIBET_FUZZ=ON \
  -DKALIBET_WERROR=ON >/dev/null
cmake --build "$build" -j2 --target kalibet_fuzz_corpus
"$build/bin/kalibet_fuzz_corpus" fuzz/corpus "$root"
echo "Corpus escrito en fuzz/corpus/"
