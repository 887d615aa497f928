#!/usr/bin/env bash
# Start-up to first frame and peak memory of the main window: over a 1,000-reading journal against a minimal Qt Quick
# window built alongside, and over 10,000 readings against 100; median of five runs each. Needs a display: run it
# through scripts/test-session.
set -euo pipefail
bench=${1:-build-release/bench/bench_startup}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
run() {
  for _ in 1 2 3 4 5; do "$bench" "$@"; done
}
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
field() { echo "$1" | awk "{ print \$$2 }" | median; }
app=$(run app 1000)
minimal=$(run minimal)
small=$(run app 100)
large=$(run app 10000)
app_ms=$(field "$app" 1) app_mb=$(field "$app" 2)
min_ms=$(field "$minimal" 1) min_mb=$(field "$minimal" 2)
small_ms=$(field "$small" 1) small_mb=$(field "$small" 2)
large_ms=$(field "$large" 1) large_mb=$(field "$large" 2)
echo "first frame: main window with 1000 readings ${app_ms} ms, minimal window ${min_ms} ms," \
  "ratio $(ratio "$app_ms" "$min_ms") (target <= 1.4)"
echo "peak memory: main window with 1000 readings ${app_mb} MB, minimal window ${min_mb} MB," \
  "ratio $(ratio "$app_mb" "$min_mb") (target <= 1.3)"
echo "first frame: 10000 readings ${large_ms} ms, 100 readings ${small_ms} ms," \
  "ratio $(ratio "$large_ms" "$small_ms") (target <= 1.5)"
echo "peak memory: 10000 readings ${large_mb} MB, 100 readings ${small_mb} MB, ratio $(ratio "$large_mb" "$small_mb")"
