#!/usr/bin/env bash
# Runs the tests several times in a row on a machine kept busy by endless shell loops, to catch tests that
# pass or fail on how fast the machine happens to be. It runs the ctest stage of scripts/test.sh on the
# build that command made (build/test), ROUNDS times (5) with LOAD busy loops (8), and prints each round's
# result and failed tests; the loops are ended by their process ids however the script ends. Arguments go
# to ctest, so that one test can be run over and over: ROUNDS=20 scripts/sweep.sh -R KilledSavesTest
set -euo pipefail
cd "$(dirname "$0")/../build/test"
rounds=${ROUNDS:-5}
load=${LOAD:-8}
loops=()
stop_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_loops EXIT
for _ in $(seq "$load"); do
  (while :; do :; done) &
  loops+=("$!")
done
failed_rounds=0
for round in $(seq "$rounds"); do
  log="sweep-$round.log"
  start=$(date +%s)
  if ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@" >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed_rounds=$((failed_rounds + 1))
  fi
  summary=$(grep -E 'tests passed|No tests were found' "$log" | tail -1 || true)
  echo "round $round: $result in $(($(date +%s) - start)) s under $load busy loops: $summary"
  sed -n '/The following tests FAILED/,$p' "$log" | grep -E '^\s+[0-9]+ - ' || true
done
echo "$failed_rounds of $rounds rounds failed; logs in build/test/sweep-*.log"
[ "$failed_rounds" -eq 0 ]
