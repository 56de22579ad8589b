#!/usr/bin/env bash
# Starts the release game in a real 800 x 600 window on a private Xvfb server, walks it through the logo,
# the title, the main menu, the options and story stage 1 with synthetic key presses, and prints from
# /proc its share of one core on each screen, its peak memory, the time from launch to its first frame
# and the frame rate and frame-start jitter over 600 frames of the title (medians of several runs).
#
#   scripts/cpu.sh                            # builds build/release and measures it
#   ROUNDS=5 scripts/cpu.sh before=/path/to/kuruvane after=build/release/kuruvane
#   LOAD=4 scripts/cpu.sh before=... after=...  # the same with four processes keeping four cores busy
#
# Each game binary needs its generated data set in the folder "run" beside it. With several binaries the
# runs alternate between them, so that all meet the same load on the machine. LOAD=n starts n busy
# processes before the first run and stops them after the last. SHOTS=folder saves a picture of the
# screen at the end of each window, to check that the key presses reached each screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh python3 libxtst6
if [ $# -eq 0 ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURUVANE_TESTS=OFF -DKURUVANE_BENCH=OFF
  cmake --build build/release --target kuruvane dataset
  set -- "game=build/release/kuruvane"
fi
probe_dir=$(mktemp -d)
busy=()
stop_busy() {
  if [ ${#busy[@]} -gt 0 ]; then
    kill "${busy[@]}" 2>/dev/null || true
    wait "${busy[@]}" 2>/dev/null || true
  fi
  busy=()
}
trap 'stop_busy; rm -rf "$probe_dir"' EXIT
cc -O2 -shared -fPIC -o "$probe_dir/frame_probe.so" scripts/measure/frame_probe.c -ldl
for ((i = 0; i < ${LOAD:-0}; i++)); do
  ( while :; do :; done ) &
  busy+=($!)
done
[ ${#busy[@]} -eq 0 ] || echo "$(date +%T) ${#busy[@]} busy processes started" >&2
python3 scripts/measure/cpu_run.py "$probe_dir/frame_probe.so" "${ROUNDS:-3}" "$@"
stop_busy
