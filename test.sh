#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite through ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh cmake ninja-build g++ libssl-dev libgtest-dev libbenchmark-dev \
  binutils
cmake --workflow --preset ci
