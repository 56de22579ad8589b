#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the renderer, the frame loop's table passes and a
# story-stage frame, each reported against the 16,666 us frame budget or a full-screen copy. The
# presentation benchmark opens real windows, on an Xvfb server of the script's own (stopped at the end).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURUVANE_TESTS=OFF -DKURUVANE_BENCH=ON
cmake --build build/bench

xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}
trap stop_xvfb EXIT
# An X server on a free display, with a screen large enough for the largest window measured; sets
# `display` to its name.
start_xvfb() {
  local n tries
  for ((n = 100 + $$ % 100; n < 400; n++)); do
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
    Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((tries = 0; tries < 100; tries++)); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break  # it died: display taken after all
      sleep 0.05
    done
    stop_xvfb
  done
  return 1
}

for b in build/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  if [ "$(basename "$b")" = present_bench ]; then
    start_xvfb || { echo "Xvfb could not start (package xvfb)" >&2; exit 1; }
    (cd build/bench && DISPLAY="$display" "../../$b")
    stop_xvfb
  else
    (cd build/bench && "../../$b")
  fi
done
