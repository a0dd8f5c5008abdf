#!/usr/bin/env bash
# Builds the unit and in-process tests with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own and runs them on an X display.
# Any report fails the run: UBSan does not recover, and a leak ends a test with an error.
# Usage: tools/sanitize.sh [build-folder]   (default: build/sanitize)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
dir="${1:-$root/build/sanitize}"
jobs="${SANITIZE_JOBS:-8}"

# The same compiler as the plain build, so that every source that builds there builds here.
cxx="${SANITIZE_CXX:-g++}"

cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DVIMELO_SANITIZE=ON -DVIMELO_TESTS=ON -DVIMELO_BENCH=OFF -DVIMELO_FUZZ=OFF >/dev/null

targets=(runtime_tests components_tests)
# The in-process tests of the greeting exist once tests/app/ holds a test.
known="$(cmake --build "$dir" --target help)"
if grep -qw app_tests <<<"$known"; then targets+=(app_tests); fi
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"

supp="$root/tools/sanitizers"
# The toolkit's libraries are built without frame pointers: only the slow unwinder gives the
# whole stack of an allocation, which the suppressions match against.
asan=(detect_leaks=1 fast_unwind_on_malloc=0 malloc_context_size=64 detect_stack_use_after_return=1
      check_initialization_order=1 strict_init_order=1 detect_odr_violation=2)
export ASAN_OPTIONS="$(IFS=:; echo "${asan[*]}")"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0:report_objects=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# GLib's slice allocator hands out memory that LeakSanitizer cannot see through; plain malloc
# keeps every allocation visible.
export G_SLICE=always-malloc
export G_DEBUG=gc-friendly

# Every allocation's stack is taken the slow way, which makes these tests several times slower
# than in the plain build. The GUI tests take their display in turn, so they are dealt out to
# shards, each with an X display of its own, that run side by side.
shards="${SANITIZE_SHARDS:-$jobs}"
# Tests may be left out with SANITIZE_SKIP, a ctest -E pattern.
skip="${SANITIZE_SKIP-}"
# When a file vanishes while GTK 2's file dialog shows its name entry, GTK itself loses about
# 200 bytes (the entry's completion, the file list's cells and a GFile of its background look-up;
# a bare C program shows the same). No frame of the GFile's stack has a name to match, so the
# tests of that case run in the plain build only.
gone_in_name_entry='GoneChoice\..*/FilenameEntry|StillTheConfirmedOne/FilenameEntry'
skip="${skip:+$skip|}$gone_in_name_entry"
skip_args=()
[ -n "$skip" ] && skip_args=(-E "$skip")
logs="$dir/shards"
rm -rf "$logs"
mkdir -p "$logs"
# The test lists are found once, before the shards start: each ctest would otherwise write them
# at the same time.
bash "$root/tools/with-x.sh" ctest --test-dir "$dir" -N -LE 'e2e|soak' >"$logs/list.log" 2>&1 ||
  { cat "$logs/list.log"; exit 1; }
pids=()
for shard in $(seq 1 "$shards"); do
  # The end-to-end tests and the soak run the plain build; here only the tests in this process.
  bash "$root/tools/with-x.sh" ctest --test-dir "$dir" --output-on-failure --timeout 300 \
    -LE 'e2e|soak' "${skip_args[@]}" -I "$shard,,$shards" >"$logs/$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for shard in $(seq 1 "$shards"); do
  if ! wait "${pids[$((shard - 1))]}"; then
    failed=1
    cat "$logs/$shard.log"
  fi
done
passed=$(cat "$logs"/*.log | grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' || true)
total=$(cat "$logs"/*.log | grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' || true)
echo "sanitizers: $passed of $total tests clean (logs in $logs)"
exit "$failed"
