#!/usr/bin/env bash
# Runs every benchmark once and prints each one's summary line. Usage: bench/run.sh BUILD_DIR
# Needs an X display with a window manager (make bench runs it under tools/with-x.sh) and takes
# about two minutes, most of it the 60 s of the ticker's CPU run (VIMELO_BENCH_SECONDS).
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
benches=(picture_load startup ticker_memory ticker_cpu)
for name in "${benches[@]}"; do
  if [ ! -x "$build/bench/bench_$name" ]; then
    echo "bench/run.sh: $build/bench/bench_$name is missing (is Google Benchmark installed?)" >&2
    exit 1
  fi
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for name in "${benches[@]}"; do
  echo "== $name"
  "$build/bench/bench_$name" --benchmark_counters_tabular=true | tee -a "$log"
done
echo
echo "== Summary"
grep -E '^(24MP|12MP|start-up|ticker)' "$log"
