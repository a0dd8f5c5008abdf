#!/usr/bin/env bash
# Checks that run after the test suite, each in a build folder of its own beside the plain
# build: the unit and in-process tests under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets for a fixed number of runs. Each check runs
# whatever the one before found; the script fails when any of them did.
# Usage: tools/extra-checks.sh [build-folder]   (default: build)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-build}"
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

check sanitizers bash "$here/sanitize.sh" "$build/sanitize"
check fuzzing bash "$here/run-fuzz.sh" "$build/fuzz"

if [ ${#failed[@]} -gt 0 ]; then
  echo "extra checks failed: ${failed[*]}"
  exit 1
fi
