#!/usr/bin/env bash
# Start-up to first frame and peak memory of the main window over a 1,000-reading journal, against a minimal Qt Quick
# window built alongside; median of five runs each. Needs a display: run it through scripts/test-session.
set -euo pipefail
bench=${1:-build-release/bench/bench_startup}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
run() {
  for _ in 1 2 3 4 5; do "$bench" "$@"; done
}
app=$(run app 1000)
minimal=$(run minimal)
app_ms=$(echo "$app" | awk '{ print $1 }' | median)
app_mb=$(echo "$app" | awk '{ print $2 }' | median)
min_ms=$(echo "$minimal" | awk '{ print $1 }' | median)
min_mb=$(echo "$minimal" | awk '{ print $2 }' | median)
echo "first frame: main window with 1000 readings ${app_ms} ms, minimal window ${min_ms} ms," \
  "ratio $(awk "BEGIN { printf \"%.2f\", $app_ms / $min_ms }") (target <= 1.5)"
echo "peak memory: main window ${app_mb} MB, minimal window ${min_mb} MB," \
  "ratio $(awk "BEGIN { printf \"%.2f\", $app_mb / $min_mb }") (target <= 1.5)"
