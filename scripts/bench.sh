#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the renderer, the frame loop's table passes and a
# story-stage frame, each reported against the 16,666 us frame budget or a full-screen copy.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURUVANE_TESTS=OFF -DKURUVANE_BENCH=ON
cmake --build build/bench
for b in build/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  (cd build/bench && "../../$b")
done
