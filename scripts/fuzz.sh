#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for 60 seconds (or the seconds given):
# the map loader and the settings loader.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang libclang-rt-14-dev
seconds="${1:-60}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DKURUVANE_FUZZ=ON -DKURUVANE_TESTS=OFF -DKURUVANE_BENCH=OFF
cmake --build build/fuzz --target map_load_fuzz settings_load_fuzz
for target in map_load_fuzz settings_load_fuzz; do
  echo "== $target for ${seconds}s"
  (cd build/fuzz/tests/fuzz && ./"$target" -max_total_time="$seconds" -print_final_stats=1)
done
