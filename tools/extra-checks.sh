#!/usr/bin/env bash
# Checks that run after the test suite: none yet.
set -euo pipefail
