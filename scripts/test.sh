#!/usr/bin/env bash
# Sets up what is missing, builds everything with the sanitizers and warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURUVANE_SANITIZE=ON -DKURUVANE_WERROR=ON
cmake --build build/test
cd build/test
ctest --output-on-failure -j "$(nproc)" --timeout 300
