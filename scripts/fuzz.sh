#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each from seeds out of the generated data set, for 60
# seconds (or the seconds given), one target at a time (or as many at once as the second argument says).
# Targets: the map loader, the settings loader, the PNG loader, the Ogg Vorbis decoder, the text-script
# runner and key.txt. Each target's corpus stays in build/fuzz/corpus/<target> between runs; what it finds
# lands in build/fuzz/artifacts/<target>. Closes with runs, coverage, crashes and sanitizer reports per
# target, and exits 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang libclang-rt-14-dev
seconds="${1:-60}"
jobs="${2:-1}"
targets=(map_load_fuzz settings_load_fuzz png_load_fuzz ogg_decode_fuzz text_script_fuzz key_names_fuzz)

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DKURUVANE_FUZZ=ON -DKURUVANE_TESTS=OFF -DKURUVANE_BENCH=OFF
cmake --build build/fuzz --target "${targets[@]}" dataset

top="$PWD/build/fuzz"
run="$top/run"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt"

# Seeds: the generated files each target reads, refreshed every run (the corpus itself is kept).
seed() {  # target, then find arguments below the run folder
  local target="$1"
  shift
  rm -rf "$top/seeds/$target"
  mkdir -p "$top/seeds/$target"
  (cd "$run" && find . -type f "$@" -exec cp {} "$top/seeds/$target/" \;)
}
seed map_load_fuzz -path './data/map/*.dat'
seed png_load_fuzz -name '*.png'
seed ogg_decode_fuzz -name '*.ogg'
seed text_script_fuzz -path './data/text/*.txt'
seed key_names_fuzz -path './data/key.txt'
# The data set holds no settings file (the game writes it); the seed is the file of default settings.
rm -rf "$top/seeds/settings_load_fuzz"
mkdir -p "$top/seeds/settings_load_fuzz"
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; \
         printf "\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
for v in 0 0x3F19999A 10 1 0x10 0x40 0x20 0x100 0x80 0x200 0x2000 203 205 200 208 44 45 46 30 31 32 57; do
  le32 $((v))
done > "$top/seeds/settings_load_fuzz/defaults.dat"

fuzz() {
  local target="$1"
  mkdir -p "$top/corpus/$target" "$top/artifacts/$target" "$top/logs"
  rm -f "$top/artifacts/$target"/*
  (cd "$top/tests/fuzz" && ./"$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$top/artifacts/$target/" "$top/corpus/$target" "$top/seeds/$target") \
      > "$top/logs/$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
  echo "== $target for ${seconds}s"
  fuzz "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-20s %12s %10s %8s %18s\n' target runs coverage crashes "sanitizer reports"
for target in "${targets[@]}"; do
  log="$top/logs/$target.log"
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  crashes=$(find "$top/artifacts/$target" -type f | wc -l)
  reports=$(grep -c 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:\|ERROR: libFuzzer' "$log" || true)
  printf '%-20s %12s %10s %8s %18s\n' "$target" "${runs:-?}" "${coverage:-?}" "$crashes" "$reports"
  if [ "$crashes" -ne 0 ] || [ "$reports" -ne 0 ] || [ -z "$runs" ]; then status=1; fi
done
exit "$status"
