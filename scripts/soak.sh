#!/usr/bin/env bash
# Plays story stages 1 to 12 of the generated chain, the fire stages 22 to 27, a free-play stage with the
# fire UFO, one with the bomb and laser aliens, one with golems and gray aliens, the random-mode stage from
# round 31, one whose line-up holds kinds no story stage has (the
# rainbow alien, the Vaderlien, the Gingalien, the Sanmeterien) and arcade stages 22 to 30 (where the
# Bandeliens and the Zauzulien play), with 100,000 frames of seeded random input each, headless, with the
# sanitizers on, checking the play invariants every frame; prints frames per second.
# Optional arguments (one run of the soak program instead): first stage, last stage, frames per stage; or
# "fire" (or "bombs" or "golems") and the frames for that free-play stage alone; "random" and the frames for the
# random-mode stage from round 31 (fifteen aliens of any of its kinds); "map" and a map name (and frames);
# "lineup", the frames and the list indices of a free-play line-up; or "arcade", first, last and frames.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURUVANE_SANITIZE=ON -DKURUVANE_WERROR=ON
cmake --build build/test --target stage_soak dataset
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt"
if [ $# -eq 0 ]; then
  build/test/tests/stage_soak 1 12 100000
  build/test/tests/stage_soak 22 27 100000
  build/test/tests/stage_soak fire 100000
  build/test/tests/stage_soak lineup 100000 29 14 16 21 29 14 16 21 0 1 12 7
  build/test/tests/stage_soak arcade 22 30 100000
  build/test/tests/stage_soak bombs 100000
  build/test/tests/stage_soak golems 100000
  build/test/tests/stage_soak random 100000
  build/test/tests/stage_soak boss 100000
else
  build/test/tests/stage_soak "$@"
fi
