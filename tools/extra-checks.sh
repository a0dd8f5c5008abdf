#!/usr/bin/env bash
# Checks that run after the test suite, each in a build folder of its own beside the plain
# build: what `make run` does up to the start, as on a machine without the test packages; the
# unit and in-process tests under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer; then the fuzz targets for a fixed number of runs. Each check runs
# whatever the one before found; the script fails when any of them did.
# Usage: tools/extra-checks.sh [build-folder]   (default: build)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$(realpath -m "${1:-build}")"
failed=()

check() {
  local name=$1
  shift
  local start=$SECONDS
  if "$@"; then
    echo "extra checks: $name passed in $((SECONDS - start)) s"
  else
    echo "extra checks: $name FAILED after $((SECONDS - start)) s"
    failed+=("$name")
  fi
}

# From an empty folder, as the first `make run` on a fresh machine starts.
without_test_packages() {
  local dir="$build/program-only"
  rm -rf "$dir"
  mkdir -p "$build"
  make -C "$root" --no-print-directory demo BUILD="$dir" \
    CMAKE_FLAGS="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE" \
    >"$dir.log" 2>&1 || { cat "$dir.log"; return 1; }
}

check "program without the test packages" without_test_packages
check sanitizers bash "$here/sanitize.sh" "$build/sanitize"
check fuzzing bash "$here/run-fuzz.sh" "$build/fuzz"

if [ ${#failed[@]} -gt 0 ]; then
  echo "extra checks failed: ${failed[*]}"
  exit 1
fi
