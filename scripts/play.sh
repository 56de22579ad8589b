#!/usr/bin/env bash
# Sets up what is missing, builds the game and its data set, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURUVANE_TESTS=OFF -DKURUVANE_BENCH=OFF
cmake --build build/release --target kuruvane dataset
cd build/release/run
exec ../kuruvane
