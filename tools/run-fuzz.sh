#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan in BUILD_DIR (a build directory
# of their own) and runs each one from generated seeds for a fixed number of runs, with leak
# detection. Fails on any crash, sanitizer report or leak. Usage: tools/run-fuzz.sh BUILD_DIR
# FUZZ_RUNS multiplies the runs of each target (default 1: about half a minute in all).
set -euo pipefail
build=${1:?usage: tools/run-fuzz.sh BUILD_DIR}
scale=${FUZZ_RUNS:-1}
src=$(cd "$(dirname "$0")/.." && pwd)
targets=(picture_load split_command_line)
declare -A runs=([picture_load]=30000 [split_command_line]=300000)

CC=clang CXX=clang++ cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVIMELO_FUZZ=ON -DVIMELO_SANITIZE=ON -DVIMELO_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_make_seeds "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/picture_load" "$work/split_command_line"
"$build/fuzz/fuzz_make_seeds" "$work/picture_load" "$work/split_command_line"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$src/fuzz/lsan.supp:print_suppressions=0
for target in "${targets[@]}"; do
  n=$((runs[$target] * scale))
  echo "== fuzz_$target: $n runs"
  # New inputs go to a scratch folder; the seeds stay as generated.
  mkdir -p "$work/$target.new"
  "$build/fuzz/fuzz_$target" -runs="$n" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$build/fuzz/$target-" \
    "$work/$target.new" "$work/$target" >"$work/$target.log" 2>&1 && status=0 || status=$?
  grep -E '^(INFO: seed corpus|#[0-9]+[[:space:]]+DONE|Done|stat::)' "$work/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/$target.log" >&2
    echo "run-fuzz.sh: fuzz_$target failed (exit $status); the input is under $build/fuzz/" >&2
    exit 1
  fi
done
echo "run-fuzz.sh: no crash, no sanitizer report, no leak"
