#!/usr/bin/env bash
# Plays story stages 1 to 12 of the generated chain with 100,000 frames of seeded random input each,
# headless, with the sanitizers on, checking the play invariants every frame; prints frames per second.
# Optional arguments: first stage, last stage, frames per stage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURUVANE_SANITIZE=ON -DKURUVANE_WERROR=ON
cmake --build build/test --target stage_soak dataset
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt"
build/test/tests/stage_soak "${1:-1}" "${2:-12}" "${3:-100000}"
